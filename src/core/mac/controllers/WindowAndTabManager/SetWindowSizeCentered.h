#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// Gives the application's first window the size (at most its screen's) and centres it
// on its screen's full frame, leaving full screen first. A window on no screen keeps
// its frame. Main thread.
void setWindowSizeCentered(CGFloat width, CGFloat height);
