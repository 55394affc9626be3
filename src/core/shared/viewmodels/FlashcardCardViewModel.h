#pragma once

#include "core/shared/viewmodels/ProficiencyType.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/study/JQFlashcardCardRecord.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class Flashcards;
class ImageLoadable;
class JQImage;

// One card of a deck as the deck panel shows it: its two sides, its current mark and
// the loaders of its figure sides. A changed card is never patched: its deck makes a new
// model from the record the service returns. Rows find a card again by its uuid.
// Main thread.
class FlashcardCardViewModel : public RxViewModel, public RowIdentity {
public:
  FlashcardCardViewModel(std::shared_ptr<Flashcards> flashcards, JQFlashcardCardRecord card,
                         std::shared_ptr<Book> book, std::string zpid);

  Published<std::vector<JQFlashcardProficiencyRecord>> proficiencies;
  virtual std::string uuid() const;
  // The record's own sides.
  virtual const JQFlashcardContentRecord& frontContent() const;
  virtual const JQFlashcardContentRecord& backContent() const;
  // The picture of a figure side, loaded afresh at every call; none for a text side
  // (the book is not asked) or when the load fails.
  virtual Task<std::shared_ptr<JQImage>> frontImage();
  virtual Task<std::shared_ptr<JQImage>> backImage();
  Published<JQFlashcardContentRecord> frontDisplay;
  Published<JQFlashcardContentRecord> backDisplay;
  virtual void setFrontDisplay(const JQFlashcardContentRecord& content);
  virtual void setBackDisplay(const JQFlashcardContentRecord& content);
  // Read from the record at every call.
  virtual ProficiencyType latestProficiency() const;

  std::optional<bool> matches(const RowIdentity& item) const override;

  std::optional<JQFlashcardCardRecord> card;
  const std::shared_ptr<Flashcards> flashcards;
  const std::string zpid;
  bool shouldShowMoreButton = false;
  Published<bool> isExpanded{false};
  Published<bool> isShowingBack{false};
  Published<ProficiencyType> currentProficiency{ProficiencyType::unknown};
  const std::shared_ptr<ImageLoadable> frontImageLoader;
  const std::shared_ptr<ImageLoadable> backImageLoader;

private:
  static Task<std::shared_ptr<JQImage>> load(std::shared_ptr<ImageLoadable> loader);
};
