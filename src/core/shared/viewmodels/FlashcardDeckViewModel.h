#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"

// One flashcard deck of a book, as the deck list and the review window see it. Only
// the deck as last loaded so far.
class FlashcardDeckViewModel : public RxViewModel {
public:
  explicit FlashcardDeckViewModel(JQFlashcardDeckRecord deck) : deck(std::move(deck)) {}

  JQFlashcardDeckRecord deck;
};
