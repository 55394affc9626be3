#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// The largest width or height a view takes on screen; a larger frame is drawn at this
// size. Sizes that come from outside (a web page's content height) are capped at it.
inline constexpr CGFloat NSViewLargestFrameDimension = 16777215;
