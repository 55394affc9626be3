#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"

#include <algorithm>

bool applicationIsRightToLeft()
{
  return NSApp->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
}

void drawTwoColourBar(const NSSliderCell& cell, NSRect bar, const NSColor& empty, const NSColor& filled)
{
  const auto context = NSGraphicsContext::current();
  const auto operation = context ? context->compositingOperation() : NSCompositingOperation::sourceOver;
  empty.setFill();
  NSRectFillUsingOperation(bar, operation);
  filled.setFill();
  const auto knob = cell.knobRect(false);
  NSRectFillUsingOperation(CustomSliderCell::filledBarRect(bar, knob.origin.x + knob.size.width / 2,
                                                           applicationIsRightToLeft()),
                           operation);
}

void CustomSliderCell::setColors(std::shared_ptr<NSColor> filled, std::shared_ptr<NSColor> empty)
{
  filledColor_ = std::move(filled);
  emptyColor_ = std::move(empty);
}

NSRect CustomSliderCell::filledBarRect(NSRect r, CGFloat knobMidX, bool rightToLeft)
{
  if (rightToLeft)
    return {knobMidX, r.origin.y, r.size.width - knobMidX, r.size.height};
  return {r.origin.x, r.origin.y, knobMidX, r.size.height};
}

std::pair<NSRect, NSRect> CustomSliderCell::ringRects(NSRect k)
{
  const auto d = std::min(k.size.width, k.size.height);
  return {{k.origin.x + 2, k.origin.y + 2, d - 4, d - 4}, {k.origin.x + 3, k.origin.y + 3, d - 6, d - 6}};
}

void CustomSliderCell::drawBar(NSRect inside, bool)
{
  drawTwoColourBar(*this, inside, *emptyColor_, *filledColor_);
}

void CustomSliderCell::drawKnob(NSRect knobRect)
{
  const auto [ring, disc] = ringRects(knobRect);
  paletteNavbarAndButtonsForeground()->setFill();
  NSBezierPath::bezierPathWithOvalInRect(ring).fill();
  paletteAllOnes()->setFill();
  NSBezierPath::bezierPathWithOvalInRect(disc).fill();
}
