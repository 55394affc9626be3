#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/viewmodels/ViewByConfidenceOptions.h"
#include "platform/reactive/BehaviorRelay.h"

#include <string>

// The confidence filter of one book's cards. Data only.
class FlashcardsFilterViewModel : public RxViewModel {
public:
  FlashcardsFilterViewModel(std::string zpid, ViewByConfidenceOptions option)
      : zpid(std::move(zpid)), viewByConfidenceOption(option)
  {
  }

  const std::string zpid;
  const BehaviorRelay<ViewByConfidenceOptions> viewByConfidenceOption;
};
