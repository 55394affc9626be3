#include "platform/appkit/controls/NSStepper.h"

#include "platform/appkit/controls/NSActionCell.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double firstRepeatDelay = 0.5;
constexpr double repeatInterval = 0.1;

// Keeps the value in the range and paints the two arrows.
class StepperCell : public NSActionCell {
public:
  StepperCell() { NSActionCell::setDoubleValue(0); }

  double minValue = 0;
  double maxValue = 59;

  void setDoubleValue(double value) override
  {
    if (minValue <= maxValue)
      value = std::clamp(value, minValue, maxValue);
    NSActionCell::setDoubleValue(value);
  }

  void draw(NSRect frame, NSView& in) override { drawInterior(frame, in); }

  void drawInterior(NSRect frame, NSView& in) override
  {
    auto* stepper = dynamic_cast<NSStepper*>(&in);
    const int pressed = stepper ? stepper->pressedDirection() : 0;
    const NSRect body = frame.insetBy(0.5, 0.5);
    const bool flipped = in.isFlipped();
    // The upper half on screen, in the view's coordinates.
    const NSRect upper{body.minX(), flipped ? body.minY() : body.midY(), body.width(), body.height() / 2};
    const NSRect lower{body.minX(), flipped ? body.midY() : body.minY(), body.width(), body.height() / 2};
    const bool enabled = isEnabled();
    auto fill = [&](bool down) {
      auto color = down ? ControlLook::buttonFillPressed() : ControlLook::buttonFill();
      return enabled ? color : ControlLook::dimmed(color);
    };
    const CGFloat radius = std::min<CGFloat>(ControlLook::buttonCornerRadius, body.width() / 2);
    fill(false)->setFill();
    NSBezierPath::bezierPathWithRoundedRect(body, radius, radius).fill();
    if (pressed != 0) {
      fill(true)->setFill();
      NSBezierPath::bezierPathWithRect(pressed > 0 ? upper : lower).fill();
    }
    auto border = NSBezierPath::bezierPathWithRoundedRect(body, radius, radius);
    ControlLook::controlBorder()->setStroke();
    border.stroke();
    NSBezierPath line;
    line.move({body.minX(), body.midY()});
    line.line({body.maxX(), body.midY()});
    line.stroke();

    auto text = ControlLook::secondaryText();
    (enabled ? text : ControlLook::dimmed(text))->setStroke();
    const CGFloat w = std::min<CGFloat>(6, body.width() / 2);
    const CGFloat h = std::min<CGFloat>(3, body.height() / 6);
    for (const auto& [half, up] : {std::pair{upper, true}, std::pair{lower, false}}) {
      // Points up on screen for the upper half.
      const bool pointsUpInView = up != flipped;
      const CGFloat tip = pointsUpInView ? half.midY() + h / 2 : half.midY() - h / 2;
      const CGFloat base = pointsUpInView ? half.midY() - h / 2 : half.midY() + h / 2;
      NSBezierPath chevron;
      chevron.setLineWidth(1.5);
      chevron.move({half.midX() - w / 2, base});
      chevron.line({half.midX(), tip});
      chevron.line({half.midX() + w / 2, base});
      chevron.stroke();
    }
  }

  NSSize cellSize() const override { return {15, 22}; }
};

StepperCell& cellOf(const NSStepper& stepper) { return static_cast<StepperCell&>(*stepper.cell()); }

} // namespace

NSStepper::NSStepper(NSRect frame) : NSControl(frame, std::make_shared<StepperCell>()) {}

NSStepper::NSStepper(const NSCoder&) : NSStepper(NSZeroRect) {}

NSStepper::~NSStepper() { stopRepeating(); }

double NSStepper::minValue() const { return cellOf(*this).minValue; }

void NSStepper::setMinValue(double value)
{
  cellOf(*this).minValue = value;
  setDoubleValue(doubleValue());
}

double NSStepper::maxValue() const { return cellOf(*this).maxValue; }

void NSStepper::setMaxValue(double value)
{
  cellOf(*this).maxValue = value;
  setDoubleValue(doubleValue());
}

void NSStepper::step(int direction)
{
  const double lo = minValue(), hi = maxValue();
  double value = doubleValue() + direction * increment_;
  if (value > hi)
    value = valueWraps_ ? lo : hi;
  else if (value < lo)
    value = valueWraps_ ? hi : lo;
  setDoubleValue(value);
  setNeedsDisplay(true);
  sendAction(action(), target());
}

int NSStepper::half(NSPoint point) const
{
  const NSRect b = bounds();
  const bool upper = isFlipped() ? point.y < b.midY() : point.y >= b.midY();
  return upper ? 1 : -1;
}

void NSStepper::stopRepeating()
{
  if (repeat_)
    repeat_->invalidate();
  repeat_.reset();
}

void NSStepper::mouseDown(const NSEvent& event)
{
  assertMainThread("NSStepper::mouseDown");
  if (!isEnabled())
    return;
  const NSPoint point = convertFrom(event.locationInWindow(), nullptr);
  tracking_ = true;
  inside_ = true;
  direction_ = half(point);
  step(direction_);
  if (!autorepeat_)
    return;
  stopRepeating();
  std::weak_ptr<NSObject> weakSelf = weak_from_this();
  repeat_ = Timer::scheduledTimer(firstRepeatDelay, false, [weakSelf](Timer&) {
    auto self = std::static_pointer_cast<NSStepper>(weakSelf.lock());
    if (!self || !self->tracking_)
      return;
    self->repeat_ = Timer::scheduledTimer(repeatInterval, true, [weakSelf](Timer& timer) {
      auto stepper = std::static_pointer_cast<NSStepper>(weakSelf.lock());
      if (!stepper || !stepper->tracking_) {
        timer.invalidate();
        return;
      }
      if (stepper->inside_)
        stepper->step(stepper->direction_);
    });
    if (self->inside_)
      self->step(self->direction_);
  });
}

void NSStepper::mouseDragged(const NSEvent& event)
{
  if (!tracking_)
    return;
  const NSPoint point = convertFrom(event.locationInWindow(), nullptr);
  const bool inside = bounds().contains(point) && half(point) == direction_;
  if (inside != inside_) {
    inside_ = inside;
    setNeedsDisplay(true);
  }
}

void NSStepper::mouseUp(const NSEvent&)
{
  if (!tracking_)
    return;
  tracking_ = false;
  inside_ = false;
  stopRepeating();
  setNeedsDisplay(true);
}

void NSStepper::keyDown(const NSEvent& event)
{
  const auto code = event.keyCode();
  if (!isEnabled() || (code != NSKeyCode::upArrow && code != NSKeyCode::downArrow)) {
    NSControl::keyDown(event);
    return;
  }
  step(code == NSKeyCode::upArrow ? 1 : -1);
}

bool NSStepper::acceptsFirstResponder() const
{
  return isEnabled() && !refusesFirstResponder() && NSPlatformSettings::shared().isFullKeyboardAccessEnabled();
}

NSSize NSStepper::intrinsicContentSize() const { return cell()->cellSize(); }

NSAccessibilityRole NSStepper::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityIncrementorRole;
}

std::any NSStepper::accessibilityValue() const
{
  if (explicitAccessibilityValue().has_value())
    return explicitAccessibilityValue();
  return doubleValue();
}
