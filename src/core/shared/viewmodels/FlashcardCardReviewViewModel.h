#pragma once

#include "core/shared/viewmodels/ProficiencyType.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/study/JQFlashcardCardRecord.h"

// One card under review. Once the service has stored a new mark for it, the review
// posts `proficiencyAddedNotification` with this model as the object, and every deck
// copies the mark into its cards of that uuid. Main thread.
class FlashcardCardReviewViewModel : public RxViewModel {
public:
  static constexpr const char* proficiencyAddedNotification = "ProficiencyAddedNotification";

  explicit FlashcardCardReviewViewModel(JQFlashcardCardRecord card) : card(std::move(card)) {}

  // The card's first mark; unknown without one.
  virtual ProficiencyType currentProficiency() const { return latestProficiencyLevel(card); }

  JQFlashcardCardRecord card;
};
