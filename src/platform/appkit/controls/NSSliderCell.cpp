#include "platform/appkit/controls/NSSliderCell.h"

#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/views/NSView.h"

#include <algorithm>
#include <cmath>

namespace {

// The strip tick marks take beside the bar, and a tick's length within it.
constexpr CGFloat tickStrip = 8;
constexpr CGFloat tickLength = 6;
constexpr CGFloat trackThickness = 4;
constexpr CGFloat barInset = 2;

} // namespace

NSSliderCell::NSSliderCell() { setDoubleValue(0); }
NSSliderCell::NSSliderCell(std::string textCell) : NSActionCell(std::move(textCell)) { setDoubleValue(0); }
NSSliderCell::NSSliderCell(std::shared_ptr<NSImage> imageCell) : NSActionCell(std::move(imageCell)) { setDoubleValue(0); }
NSSliderCell::NSSliderCell(const NSCoder& coder) : NSActionCell(coder) { setDoubleValue(0); }
NSSliderCell::~NSSliderCell() = default;

void NSSliderCell::setMinValue(double value)
{
  minValue_ = value;
  setDoubleValue(doubleValue());
}

void NSSliderCell::setMaxValue(double value)
{
  maxValue_ = value;
  setDoubleValue(doubleValue());
}

void NSSliderCell::setNumberOfTickMarks(long count)
{
  numberOfTickMarks_ = std::max(0L, count);
  if (NSView* view = owningView())
    view->invalidateIntrinsicContentSize();
  needsDisplay();
}

void NSSliderCell::setTickMarkPosition(NSTickMarkPosition position)
{
  tickMarkPosition_ = position;
  needsDisplay();
}

void NSSliderCell::setAllowsTickMarkValuesOnly(bool only)
{
  allowsTickMarkValuesOnly_ = only;
  if (only)
    setDoubleValue(closestTickMarkValue(doubleValue()));
}

void NSSliderCell::setVertical(bool vertical)
{
  vertical_ = vertical;
  if (NSView* view = owningView())
    view->invalidateIntrinsicContentSize();
  needsDisplay();
}

void NSSliderCell::setTrackFillColor(std::shared_ptr<NSColor> color)
{
  trackFillColor_ = std::move(color);
  needsDisplay();
}

void NSSliderCell::setDoubleValue(double value)
{
  if (minValue_ <= maxValue_)
    value = std::clamp(value, minValue_, maxValue_);
  NSActionCell::setDoubleValue(value);
}

double NSSliderCell::tickMarkValue(long at) const
{
  if (numberOfTickMarks_ <= 1)
    return (minValue_ + maxValue_) / 2;
  at = std::clamp(at, 0L, numberOfTickMarks_ - 1);
  return minValue_ + double(at) * (maxValue_ - minValue_) / double(numberOfTickMarks_ - 1);
}

double NSSliderCell::closestTickMarkValue(double to) const
{
  if (numberOfTickMarks_ == 0)
    return to;
  if (numberOfTickMarks_ == 1 || maxValue_ == minValue_)
    return tickMarkValue(0);
  const double step = (to - minValue_) / (maxValue_ - minValue_) * double(numberOfTickMarks_ - 1);
  return tickMarkValue(long(std::lround(step)));
}

double NSSliderCell::fraction() const
{
  if (maxValue_ <= minValue_)
    return 0;
  return std::clamp((doubleValue() - minValue_) / (maxValue_ - minValue_), 0.0, 1.0);
}

// Geometry

NSRect NSSliderCell::bounds() const
{
  NSView* view = owningView();
  return view ? view->bounds() : NSRect{NSZeroPoint, cellSize()};
}

bool NSSliderCell::controlFlipped() const
{
  NSView* view = owningView();
  return view && view->isFlipped();
}

NSRect NSSliderCell::oriented(NSRect unflipped, bool flipped) const
{
  if (!flipped)
    return unflipped;
  const NSRect b = bounds();
  return {unflipped.minX(), b.minY() + b.maxY() - unflipped.maxY(), unflipped.width(), unflipped.height()};
}

NSRect NSSliderCell::trackArea() const
{
  const NSRect b = bounds();
  const CGFloat strip = numberOfTickMarks_ > 0 ? tickStrip : 0;
  const bool below = tickMarkPosition_ == NSTickMarkPosition::below;
  if (vertical_) // below is the trailing (right) side
    return below ? NSRect{b.minX(), b.minY(), b.width() - strip, b.height()}
                 : NSRect{b.minX() + strip, b.minY(), b.width() - strip, b.height()};
  return below ? NSRect{b.minX(), b.minY() + strip, b.width(), b.height() - strip}
               : NSRect{b.minX(), b.minY(), b.width(), b.height() - strip};
}

CGFloat NSSliderCell::knobThickness() const { return 20; }

NSRect NSSliderCell::trackRect() const { return bounds(); }

NSRect NSSliderCell::barRect(bool flipped) const
{
  const NSRect b = bounds();
  const NSRect area = trackArea();
  if (vertical_)
    return oriented({area.midX() - trackThickness / 2, b.minY() + barInset, trackThickness, b.height() - 2 * barInset},
                     flipped);
  return oriented({b.minX() + barInset, area.midY() - trackThickness / 2, b.width() - 2 * barInset, trackThickness},
                  flipped);
}

NSRect NSSliderCell::knobRect(bool flipped) const
{
  const NSRect b = bounds();
  const NSRect area = trackArea();
  const CGFloat k = knobThickness();
  const double f = fraction();
  if (vertical_) {
    const CGFloat side = std::min(k, area.width());
    return oriented({area.midX() - side / 2, b.minY() + f * (b.height() - k), side, k}, flipped);
  }
  const CGFloat side = std::min(k, area.height());
  return oriented({b.minX() + f * (b.width() - k), area.midY() - side / 2, k, side}, flipped);
}

NSRect NSSliderCell::rectOfTickMark(long at) const
{
  const NSRect b = bounds();
  const CGFloat k = knobThickness();
  const bool below = tickMarkPosition_ == NSTickMarkPosition::below;
  const double f = numberOfTickMarks_ <= 1 ? 0.5 : double(std::clamp(at, 0L, numberOfTickMarks_ - 1)) / double(numberOfTickMarks_ - 1);
  NSRect unflipped;
  if (vertical_) {
    const CGFloat y = b.minY() + k / 2 + f * (b.height() - k);
    unflipped = {below ? b.maxX() - tickLength - 1 : b.minX() + 1, y - 0.5, tickLength, 1};
  } else {
    const CGFloat x = b.minX() + k / 2 + f * (b.width() - k);
    unflipped = {x - 0.5, below ? b.minY() + 1 : b.maxY() - tickLength - 1, 1, tickLength};
  }
  return oriented(unflipped, controlFlipped());
}

double NSSliderCell::value(NSPoint at, bool flipped) const
{
  const NSRect b = bounds();
  const CGFloat k = knobThickness();
  double f;
  if (vertical_) {
    const CGFloat y = flipped ? b.minY() + b.maxY() - at.y : at.y;
    f = b.height() > k ? (y - b.minY() - k / 2) / (b.height() - k) : 0;
  } else {
    f = b.width() > k ? (at.x - b.minX() - k / 2) / (b.width() - k) : 0;
  }
  return minValue_ + std::clamp(f, 0.0, 1.0) * (maxValue_ - minValue_);
}

// Drawing

void NSSliderCell::draw(NSRect withFrame, NSView& in) { drawInterior(withFrame, in); }

void NSSliderCell::drawInterior(NSRect, NSView& in)
{
  const bool flipped = in.isFlipped();
  drawBar(barRect(flipped), flipped);
  if (numberOfTickMarks_ > 0)
    drawTickMarks();
  drawKnob(knobRect(flipped));
}

void NSSliderCell::drawBar(NSRect inside, bool flipped)
{
  const bool enabled = isEnabled();
  auto empty = ControlLook::trackFill();
  (enabled ? empty : ControlLook::dimmed(empty))->setFill();
  NSBezierPath::bezierPathWithRoundedRect(inside, trackThickness / 2, trackThickness / 2).fill();
  // The part from the minimum to the knob's middle.
  const NSRect knob = knobRect(flipped);
  NSRect filled;
  if (vertical_)
    filled = flipped ? NSRect{inside.minX(), knob.midY(), inside.width(), inside.maxY() - knob.midY()}
                     : NSRect{inside.minX(), inside.minY(), inside.width(), knob.midY() - inside.minY()};
  else
    filled = {inside.minX(), inside.minY(), knob.midX() - inside.minX(), inside.height()};
  if (filled.isEmpty())
    return;
  auto fill = trackFillColor_ ? trackFillColor_ : NSColor::controlAccentColor();
  (enabled ? fill : ControlLook::dimmed(fill))->setFill();
  NSBezierPath::bezierPathWithRoundedRect(filled, trackThickness / 2, trackThickness / 2).fill();
}

void NSSliderCell::drawKnob(NSRect knobRect)
{
  const CGFloat side = std::min(knobRect.width(), knobRect.height());
  const NSRect circle{knobRect.midX() - side / 2 + 0.5, knobRect.midY() - side / 2 + 0.5, side - 1, side - 1};
  auto path = NSBezierPath::bezierPathWithOvalInRect(circle);
  (isEnabled() ? NSColor::white() : ControlLook::dimmed(NSColor::white()))->setFill();
  path.fill();
  ControlLook::controlBorder()->setStroke();
  path.stroke();
}

void NSSliderCell::drawKnob() { drawKnob(knobRect(controlFlipped())); }

void NSSliderCell::drawTickMarks()
{
  ControlLook::secondaryText()->setFill();
  for (long i = 0; i < numberOfTickMarks_; ++i)
    NSRectFill(rectOfTickMark(i));
}

NSSize NSSliderCell::cellSize() const
{
  const CGFloat strip = numberOfTickMarks_ > 0 ? tickStrip : 0;
  const CGFloat k = knobThickness();
  return vertical_ ? NSSize{k + strip, 4 * k} : NSSize{4 * k, k + strip};
}
