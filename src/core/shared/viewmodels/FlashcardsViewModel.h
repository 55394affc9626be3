#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>
#include <vector>

class Flashcards;

// The account's flashcard state: whether the user has flashcards, and the deck records.
// Data only; the account's view model may hold one until sign-out.
class FlashcardsViewModel : public RxViewModel {
public:
  FlashcardsViewModel(std::shared_ptr<Flashcards> flashcards, bool hasFlashcards,
                      std::vector<JQFlashcardDeckRecord> flashcardDecks)
      : _hasFlashcards(hasFlashcards), _flashcardDecks(std::move(flashcardDecks)), flashcards(std::move(flashcards))
  {
  }

  const BehaviorRelay<bool> _hasFlashcards;
  const BehaviorRelay<std::vector<JQFlashcardDeckRecord>> _flashcardDecks;
  const std::shared_ptr<Flashcards> flashcards;
};
