#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// Fills the rectangle as a bar with 2-point corners in the current fill colour.
void fillRoundedBar(NSRect bounds);
