#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

class NSColor;

// NSColor.drawSwatch(in:): paints the colour, resolved for the drawing appearance, over
// the rectangle of the current graphics context, leaving the context's fill and stroke
// as they were; nothing when there is no context. Kept apart from NSColor.h, which
// nearly every file reads.
void drawSwatch(const NSColor& color, const NSRect& rect);
