#include "platform/appkit/controls/NSSlider.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSEvent.h"

#include <cmath>

NSSlider::NSSlider(NSRect frame) : NSControl(frame, std::make_shared<NSSliderCell>())
{
  sliderCell_ = std::static_pointer_cast<NSSliderCell>(cell());
}

NSSlider::NSSlider(const NSCoder&) : NSSlider(NSZeroRect) {}

NSSlider::~NSSlider() = default;

void NSSlider::setCell(std::shared_ptr<NSCell> cell)
{
  auto sliderCell = std::dynamic_pointer_cast<NSSliderCell>(cell);
  if (!sliderCell)
    return;
  // The new cell takes over the range and the value.
  if (sliderCell_ && sliderCell != sliderCell_) {
    sliderCell->setMinValue(sliderCell_->minValue());
    sliderCell->setMaxValue(sliderCell_->maxValue());
    sliderCell->setDoubleValue(sliderCell_->doubleValue());
    sliderCell->setEnabled(sliderCell_->isEnabled());
  }
  sliderCell_ = sliderCell;
  NSControl::setCell(std::move(cell));
}

void NSSlider::setVertical(bool vertical) { sliderCell_->setVertical(vertical); }

// Tracking

void NSSlider::track(const NSEvent& event, bool press)
{
  const NSPoint point = convertFrom(event.locationInWindow(), nullptr);
  const CGFloat along = isVertical() ? point.y : point.x;
  if (press) {
    // A press on the knob grabs it: the value then follows the pointer's movement, so
    // the press alone changes nothing, whatever the cell's knob geometry.
    grabbed_ = sliderCell_->knobRect(isFlipped()).contains(point);
    grabAlong_ = along;
    grabValue_ = doubleValue();
  }
  double value;
  if (grabbed_) {
    const NSRect bounds = this->bounds();
    const CGFloat travel = (isVertical() ? bounds.height() : bounds.width()) - sliderCell_->knobThickness();
    // Unflipped a vertical slider grows upwards, flipped downwards.
    const CGFloat moved = isVertical() && isFlipped() ? grabAlong_ - along : along - grabAlong_;
    value = travel > 0 ? grabValue_ + moved / travel * (maxValue() - minValue()) : grabValue_;
  } else {
    value = sliderCell_->value(point, isFlipped());
  }
  // Option-dragging moves in steps of the alternate increment, counted from the minimum.
  const double alt = altIncrementValue();
  if (alt > 0 && event.modifierFlags().contains(NSEventModifierFlags::option))
    value = minValue() + std::round((value - minValue()) / alt) * alt;
  if (allowsTickMarkValuesOnly())
    value = closestTickMarkValue(value);
  setDoubleValue(value);
}

void NSSlider::mouseDown(const NSEvent& event)
{
  if (!isEnabled())
    return;
  tracking_ = true;
  track(event, true);
  if (isContinuous())
    sendAction(action(), target());
}

void NSSlider::mouseDragged(const NSEvent& event)
{
  if (!tracking_)
    return;
  track(event, false);
  if (isContinuous())
    sendAction(action(), target());
}

void NSSlider::mouseUp(const NSEvent& event)
{
  if (!tracking_)
    return;
  track(event, false);
  tracking_ = false;
  sendAction(action(), target());
}

void NSSlider::keyDown(const NSEvent& event)
{
  const auto code = event.keyCode();
  const bool up = code == NSKeyCode::rightArrow || code == NSKeyCode::upArrow;
  const bool down = code == NSKeyCode::leftArrow || code == NSKeyCode::downArrow;
  if (!isEnabled() || (!up && !down)) {
    NSControl::keyDown(event);
    return;
  }
  const long ticks = numberOfTickMarks();
  const double range = maxValue() - minValue();
  const double step = ticks > 1 ? range / double(ticks - 1) : range / 20;
  double value = doubleValue() + (up ? step : -step);
  if (allowsTickMarkValuesOnly())
    value = closestTickMarkValue(value);
  setDoubleValue(value);
  sendAction(action(), target());
}

bool NSSlider::acceptsFirstResponder() const
{
  return isEnabled() && !refusesFirstResponder() && NSPlatformSettings::shared().isFullKeyboardAccessEnabled();
}

NSSize NSSlider::intrinsicContentSize() const
{
  const NSSize size = sliderCell_->cellSize();
  return isVertical() ? NSSize{size.width, noIntrinsicMetric} : NSSize{noIntrinsicMetric, size.height};
}

// Accessibility

NSAccessibilityRole NSSlider::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilitySliderRole;
}

std::any NSSlider::accessibilityValue() const { return doubleValue(); }

void NSSlider::setAccessibilityValue(std::any value)
{
  double number;
  if (auto d = std::any_cast<double>(&value))
    number = *d;
  else if (auto f = std::any_cast<float>(&value))
    number = *f;
  else if (auto i = std::any_cast<int>(&value))
    number = *i;
  else if (auto l = std::any_cast<long>(&value))
    number = double(*l);
  else
    return;
  if (!isEnabled())
    return;
  setDoubleValue(allowsTickMarkValuesOnly() ? closestTickMarkValue(number) : number);
  sendAction(action(), target());
}
