#include "core/mac/controllers/Reader/NavBar/ReadingSpeedSliderCell.h"

#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"

void ReadingSpeedSliderCell::setColors(std::shared_ptr<NSColor> filled, std::shared_ptr<NSColor> empty,
                                       std::shared_ptr<NSColor> knob)
{
  filledColor_ = std::move(filled);
  emptyColor_ = std::move(empty);
  knobColor_ = std::move(knob);
}

NSRect ReadingSpeedSliderCell::knobRect(bool) const
{
  const auto range = maxValue() - minValue();
  // An empty range has no place along the bar: the knob stays at its start.
  const auto x = range > 0 ? barRect(false).size.width * (doubleValue() - minValue()) / range : 0.0;
  return {x, 6, 8, 24};
}

NSRect ReadingSpeedSliderCell::pillRect(NSRect k, CGFloat thickness)
{
  if (thickness > k.size.width)
    return k;
  return {k.origin.x + k.size.width / 2 - thickness / 2, k.origin.y, thickness, k.size.height};
}

void ReadingSpeedSliderCell::drawKnob(NSRect knobRect)
{
  auto path = NSBezierPath::bezierPathWithRoundedRect(pillRect(knobRect, knobThickness()), 4, 4);
  path.setWindingRule(NSWindingRule::evenOdd);
  // The clip ends with the knob.
  const auto context = NSGraphicsContext::current();
  if (context)
    context->saveGraphicsState();
  path.addClip();
  knobColor_->setFill();
  path.fill();
  if (context)
    context->restoreGraphicsState();
}

void ReadingSpeedSliderCell::drawBar(NSRect inside, bool)
{
  drawTwoColourBar(*this, inside, *emptyColor_, *filledColor_);
}
