#pragma once

#include "core/shared/viewmodels/ProficiencyType.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/study/JQFlashcardCardRecord.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Book;
class Flashcards;
class ImageLoadable;
class JQImage;
struct DateClient;
struct NotificationCenterClient;

// One card under review: its marks (the newest first), the pictures of its figure sides,
// and new marks stored through the flashcards service. Once the service has stored a
// mark, the review posts `proficiencyAddedNotification` with this model as the object,
// and every deck copies the mark into its cards of that uuid. Main thread.
class FlashcardCardReviewViewModel : public RxViewModel {
public:
  static constexpr const char* proficiencyAddedNotification = "ProficiencyAddedNotification";

  FlashcardCardReviewViewModel(std::shared_ptr<Flashcards> flashcards, JQFlashcardCardRecord card,
                               std::shared_ptr<Book> book, std::string zpid);
  ~FlashcardCardReviewViewModel() override;

  // The picture of a figure side; none for a text side (the book is not asked) or when
  // the load fails.
  virtual Task<std::shared_ptr<JQImage>> frontImage();
  virtual Task<std::shared_ptr<JQImage>> backImage();
  // Asks the service to store a mark of `level`; a success puts it in front of the marks
  // and posts the notification, a failure or cancel is logged and sent on `markRefused`.
  virtual void markProficiency(std::int32_t level);
  // The first mark; unknown without one or for a level that is no mark.
  virtual ProficiencyType currentProficiency() const;

  Published<std::vector<JQFlashcardProficiencyRecord>> proficiencies;
  const std::string zpid;
  const JQFlashcardCardRecord card;
  const std::shared_ptr<Flashcards> flashcards;
  Published<bool> isShowingBack{false};
  // A mark the service refused or cancelled; the marks are as they were.
  PublishRelay<void> markRefused;
  const std::shared_ptr<ImageLoadable> frontImageLoader;
  const std::shared_ptr<ImageLoadable> backImageLoader;

private:
  static Task<std::shared_ptr<JQImage>> load(std::shared_ptr<ImageLoadable> loader);

  DEPENDENCY(NotificationCenterClient, notificationCenter_);
  DEPENDENCY(DateClient, date_);
};
