#pragma once

#include "platform/appkit/controls/NSControl.h"

#include <memory>

class Timer;

// Two arrows that step a number up or down by the increment, sending the action at
// each step.
//   - Mouse: a press on the upper half steps up, on the lower half down. While the
//     press lasts on the same half, an autorepeating stepper steps again after 0.5 s
//     and then every 0.1 s (on the main scheduler).
//   - Keys: the up and down arrows step while the stepper is first responder.
//   - Past an end the value wraps to the other end when valueWraps, else it stays.
//   - Accessibility: an incrementor whose value is the number.
// The value is kept between the minimum and the maximum.
class NSStepper : public NSControl {
public:
  explicit NSStepper(NSRect frame = {});
  explicit NSStepper(const NSCoder& coder);
  ~NSStepper() override;

  double minValue() const;
  void setMinValue(double value);
  double maxValue() const;
  void setMaxValue(double value);
  double increment() const { return increment_; }
  void setIncrement(double increment) { increment_ = increment; }
  bool valueWraps() const { return valueWraps_; }
  void setValueWraps(bool wraps) { valueWraps_ = wraps; }
  bool autorepeat() const { return autorepeat_; }
  void setAutorepeat(bool autorepeat) { autorepeat_ = autorepeat; }
  long integerValue() const { return long(doubleValue()); }
  void setIntegerValue(long value) { setDoubleValue(double(value)); }

  // The half being pressed: 1 up, -1 down, 0 none (for drawing).
  int pressedDirection() const { return tracking_ && inside_ ? direction_ : 0; }

  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  bool acceptsFirstResponder() const override;
  bool takesFocusOnClick() const override { return false; }
  NSSize intrinsicContentSize() const override;

  NSAccessibilityRole accessibilityRole() const override;
  std::any accessibilityValue() const override;

private:
  // Which half a point of the view falls in: 1 upper, -1 lower.
  int half(NSPoint point) const;
  void step(int direction);
  void stopRepeating();

  double increment_ = 1;
  bool valueWraps_ = true;
  bool autorepeat_ = true;
  bool tracking_ = false;
  bool inside_ = false;
  int direction_ = 0;
  std::shared_ptr<Timer> repeat_;
};
