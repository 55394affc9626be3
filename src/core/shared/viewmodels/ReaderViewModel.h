#pragma once

#include "core/shared/viewmodels/RxViewModel.h"

// The model of one open reader: what its windows and the figure viewers it opens
// share. Only the type exists so far; the reader fills it in.
class ReaderViewModel : public RxViewModel {
};
