#pragma once

#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/views/NSView.h"

#include <any>
#include <memory>

class Timer;

enum class NSProgressIndicatorStyle : unsigned long { bar = 0, spinning = 1 };

// A bar (determinate, or indeterminate with a moving stripe) or a spinning wheel.
// While animating, the indeterminate bar and the wheel step on the main scheduler,
// and only while they are in a window and shown; otherwise nothing is scheduled.
class NSProgressIndicator : public NSView {
public:
  explicit NSProgressIndicator(NSRect frame = {});
  explicit NSProgressIndicator(const NSCoder& coder);
  ~NSProgressIndicator() override;

  NSProgressIndicatorStyle style() const { return style_; }
  void setStyle(NSProgressIndicatorStyle style);
  bool isIndeterminate() const { return indeterminate_; }
  void setIndeterminate(bool indeterminate);
  double minValue() const { return minValue_; }
  void setMinValue(double value);
  double maxValue() const { return maxValue_; }
  void setMaxValue(double value);
  double doubleValue() const { return value_; }
  // Kept within minValue…maxValue when drawn.
  void setDoubleValue(double value);
  void incrementBy(double delta) { setDoubleValue(value_ + delta); }
  void startAnimation(const std::any& sender);
  void stopAnimation(const std::any& sender);
  bool isAnimating() const { return animating_; }
  bool isDisplayedWhenStopped() const { return displayedWhenStopped_; }
  void setDisplayedWhenStopped(bool displayed);
  NSControlSize controlSize() const { return controlSize_; }
  void setControlSize(NSControlSize size);

  // Seconds between two steps of the animation.
  static constexpr double frameInterval = 1.0 / 12;

  void draw(NSRect dirtyRect) override;
  NSSize intrinsicContentSize() const override;
  void viewDidMoveToWindow() override;
  void viewDidHide() override;
  void viewDidUnhide() override;
  void viewWillDraw() override;

  NSAccessibilityRole accessibilityRole() const override;
  std::any accessibilityValue() const override;
  std::any accessibilityMinValue() const override { return minValue(); }
  std::any accessibilityMaxValue() const override { return maxValue(); }

private:
  bool shouldStep() const;
  void updateTimer();
  void drawBar(const NSRect& bounds) const;
  void drawSpinner(const NSRect& bounds) const;

  NSProgressIndicatorStyle style_ = NSProgressIndicatorStyle::bar;
  bool indeterminate_ = true;
  double minValue_ = 0;
  double maxValue_ = 100;
  double value_ = 0;
  bool animating_ = false;
  bool displayedWhenStopped_ = true;
  NSControlSize controlSize_ = NSControlSize::regular;
  long step_ = 0;
  std::shared_ptr<Timer> timer_;
};
