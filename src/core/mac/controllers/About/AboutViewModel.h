#pragma once

#include "core/shared/viewmodels/RxViewModel.h"

// The items of the About window. An early form: created empty by the window manager
// until the About window is built.
class AboutViewModel : public RxViewModel {
public:
  AboutViewModel() = default;
};
