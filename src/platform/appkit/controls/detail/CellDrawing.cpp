#include "platform/appkit/controls/detail/CellDrawing.h"

#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"

#include <algorithm>
#include <cmath>

namespace CellDrawing {

NSRect imageRect(NSSize size, const NSRect& area, NSImageScaling scaling, Placement placement, bool flipped)
{
  if (size.width <= 0 || size.height <= 0)
    return {area.origin, NSZeroSize};
  NSSize drawn = size;
  switch (scaling) {
  case NSImageScaling::scaleAxesIndependently:
    return area;
  case NSImageScaling::scaleNone:
    break;
  case NSImageScaling::scaleProportionallyDown:
  case NSImageScaling::scaleProportionallyUpOrDown: {
    CGFloat factor = std::min(area.width() / size.width, area.height() / size.height);
    if (scaling == NSImageScaling::scaleProportionallyDown)
      factor = std::min<CGFloat>(factor, 1);
    drawn = {size.width * factor, size.height * factor};
    break;
  }
  }
  CGFloat x = area.midX() - drawn.width / 2;
  CGFloat y = area.midY() - drawn.height / 2;
  const bool left = placement == Placement::left || placement == Placement::topLeft || placement == Placement::bottomLeft;
  const bool right =
      placement == Placement::right || placement == Placement::topRight || placement == Placement::bottomRight;
  const bool top = placement == Placement::top || placement == Placement::topLeft || placement == Placement::topRight;
  const bool bottom =
      placement == Placement::bottom || placement == Placement::bottomLeft || placement == Placement::bottomRight;
  if (left)
    x = area.minX();
  if (right)
    x = area.maxX() - drawn.width;
  if (top)
    y = flipped ? area.minY() : area.maxY() - drawn.height;
  if (bottom)
    y = flipped ? area.maxY() - drawn.height : area.minY();
  return {x, y, drawn.width, drawn.height};
}

void drawImage(const NSImage& image, const NSRect& rect, CGFloat fraction, const std::shared_ptr<NSColor>& tint)
{
  if (rect.isEmpty())
    return;
  if (!tint) {
    image.draw(rect, NSZeroRect, NSCompositingOperation::sourceOver, fraction);
    return;
  }
  // Tinting paints the colour over the image's own pixels only, so it happens in an
  // image of its own.
  NSImage tinted(rect.size);
  const CGColor color = tint->cgColor();
  tinted.lockFocus();
  image.draw(NSRect(NSZeroPoint, rect.size));
  NSColor::colorWithCGColor(color)->setFill();
  NSRectFillUsingOperation(NSRect(NSZeroPoint, rect.size), NSCompositingOperation::sourceAtop);
  tinted.unlockFocus();
  tinted.draw(rect, NSZeroRect, NSCompositingOperation::sourceOver, fraction);
}

NSAttributedString dimmed(const NSAttributedString& text)
{
  NSMutableAttributedString copy(text);
  std::vector<std::pair<NSRange, std::shared_ptr<NSColor>>> colours;
  std::size_t at = 0;
  while (at < copy.length()) {
    NSRange run;
    auto value = copy.attribute(NSAttributedString::Key::foregroundColor, at, &run);
    auto colour = value.has_value() ? std::any_cast<std::shared_ptr<NSColor>>(value) : NSColor::labelColor();
    colours.push_back({run, colour});
    at = run.upperBound() > at ? run.upperBound() : at + 1;
  }
  for (const auto& [range, colour] : colours)
    copy.addAttribute(NSAttributedString::Key::foregroundColor, ControlLook::dimmed(colour), range);
  return copy;
}

CGFloat lineHeight(const std::shared_ptr<NSFont>& font)
{
  auto used = font ? font : NSFont::systemFont(NSFont::systemFontSize());
  return used->boundingRectForFont().height();
}

NSSize ceilSize(NSSize size) { return {std::ceil(size.width - 1e-6), std::ceil(size.height - 1e-6)}; }

} // namespace CellDrawing
