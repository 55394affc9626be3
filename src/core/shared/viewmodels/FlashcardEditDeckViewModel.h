#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/reactive/BehaviorRelay.h"

// The editing of a deck, with one stream that asks to cancel the edit. Data only.
class FlashcardEditDeckViewModel : public RxViewModel {
public:
  BehaviorRelay<void> cancelEdit;
};
