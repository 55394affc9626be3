#pragma once

#include "platform/appkit/controls/NSCell.h"

#include <memory>

class NSColor;
class NSImage;

namespace CellDrawing {

enum class Placement { center, top, topLeft, topRight, left, bottom, bottomLeft, bottomRight, right };

// Where an image of `size` goes in `area` (view coordinates, y up unless flipped).
NSRect imageRect(NSSize size, const NSRect& area, NSImageScaling scaling, Placement placement, bool flipped);
// Draws the image, at `fraction` opacity, tinted wholly in `tint` when given.
void drawImage(const NSImage& image, const NSRect& rect, CGFloat fraction, const std::shared_ptr<NSColor>& tint);
// The same text with every run's colour at half opacity.
NSAttributedString dimmed(const NSAttributedString& text);
// The height of one line of the font, as text is laid out.
CGFloat lineHeight(const std::shared_ptr<NSFont>& font);
// Rounds a size up to whole points.
NSSize ceilSize(NSSize size);

} // namespace CellDrawing
