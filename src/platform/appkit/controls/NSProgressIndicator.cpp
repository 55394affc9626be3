#include "platform/appkit/controls/NSProgressIndicator.h"

#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int spokes = 12;
constexpr CGFloat barThickness = 6;
constexpr double pi = 3.14159265358979323846;

} // namespace

NSProgressIndicator::NSProgressIndicator(NSRect frame) : NSView(frame) { setDefaultAccessibilityElement(true); }

NSProgressIndicator::NSProgressIndicator(const NSCoder&) : NSProgressIndicator(NSZeroRect) {}

NSProgressIndicator::~NSProgressIndicator()
{
  if (timer_)
    timer_->invalidate();
}

void NSProgressIndicator::setStyle(NSProgressIndicatorStyle style)
{
  style_ = style;
  invalidateIntrinsicContentSize();
  updateTimer();
  setNeedsDisplay(true);
}

void NSProgressIndicator::setIndeterminate(bool indeterminate)
{
  indeterminate_ = indeterminate;
  updateTimer();
  setNeedsDisplay(true);
}

void NSProgressIndicator::setMinValue(double value)
{
  minValue_ = value;
  setNeedsDisplay(true);
}

void NSProgressIndicator::setMaxValue(double value)
{
  maxValue_ = value;
  setNeedsDisplay(true);
}

void NSProgressIndicator::setDoubleValue(double value)
{
  value_ = std::isfinite(value) ? value : minValue_;
  setNeedsDisplay(true);
}

void NSProgressIndicator::startAnimation(const std::any&)
{
  assertMainThread("NSProgressIndicator::startAnimation");
  animating_ = true;
  updateTimer();
  setNeedsDisplay(true);
}

void NSProgressIndicator::stopAnimation(const std::any&)
{
  animating_ = false;
  updateTimer();
  setNeedsDisplay(true);
}

void NSProgressIndicator::setDisplayedWhenStopped(bool displayed)
{
  displayedWhenStopped_ = displayed;
  setNeedsDisplay(true);
}

void NSProgressIndicator::setControlSize(NSControlSize size)
{
  controlSize_ = size;
  invalidateIntrinsicContentSize();
  setNeedsDisplay(true);
}

// A determinate bar has nothing to animate.
bool NSProgressIndicator::shouldStep() const
{
  const bool moves = style_ == NSProgressIndicatorStyle::spinning || indeterminate_;
  return animating_ && moves && window() && !isHiddenOrHasHiddenAncestor();
}

void NSProgressIndicator::updateTimer()
{
  if (!shouldStep()) {
    if (timer_) {
      timer_->invalidate();
      timer_.reset();
    }
    return;
  }
  if (timer_)
    return;
  std::weak_ptr<NSView> weakSelf = std::static_pointer_cast<NSView>(shared_from_this());
  timer_ = Timer::scheduledTimer(frameInterval, true, [weakSelf](Timer& timer) {
    auto self = std::static_pointer_cast<NSProgressIndicator>(weakSelf.lock());
    if (!self) {
      timer.invalidate();
      return;
    }
    // A hidden ancestor stops the steps; showing the view again (or painting it) restarts them.
    if (!self->shouldStep()) {
      self->updateTimer();
      return;
    }
    ++self->step_;
    self->setNeedsDisplay(true);
  });
}

void NSProgressIndicator::viewDidMoveToWindow() { updateTimer(); }

void NSProgressIndicator::viewDidHide() { updateTimer(); }

void NSProgressIndicator::viewDidUnhide() { updateTimer(); }

void NSProgressIndicator::viewWillDraw() { updateTimer(); }

NSSize NSProgressIndicator::intrinsicContentSize() const
{
  const bool small = controlSize_ == NSControlSize::small || controlSize_ == NSControlSize::mini;
  if (style_ == NSProgressIndicatorStyle::spinning) {
    const CGFloat side = small ? 16 : 32;
    return {side, side};
  }
  return {NSViewNoIntrinsicMetric, small ? 12.0 : 20.0};
}

void NSProgressIndicator::draw(NSRect)
{
  if (!animating_ && !displayedWhenStopped_ && (style_ == NSProgressIndicatorStyle::spinning || indeterminate_))
    return;
  if (style_ == NSProgressIndicatorStyle::spinning)
    drawSpinner(bounds());
  else
    drawBar(bounds());
}

void NSProgressIndicator::drawBar(const NSRect& bounds) const
{
  const CGFloat thickness = std::min(barThickness, bounds.height());
  const NSRect track{bounds.minX(), bounds.midY() - thickness / 2, bounds.width(), thickness};
  const CGFloat radius = thickness / 2;
  ControlLook::trackFill()->setFill();
  NSBezierPath::bezierPathWithRoundedRect(track, radius, radius).fill();
  NSRect filled;
  if (indeterminate_) {
    // A stripe a third of the width sweeping from the leading edge, one step a frame.
    const CGFloat width = track.width() / 3;
    const CGFloat travel = track.width() + width;
    const CGFloat offset = std::fmod(double(step_) * track.width() / 24, travel) - width;
    filled = NSRect(track.minX() + offset, track.minY(), width, thickness).intersection(track);
  } else {
    const double span = maxValue_ - minValue_;
    const double fraction = span > 0 ? std::clamp((value_ - minValue_) / span, 0.0, 1.0) : 0.0;
    filled = {track.minX(), track.minY(), track.width() * fraction, thickness};
    if (userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft)
      filled.origin.x = track.maxX() - filled.width();
  }
  if (filled.isEmpty())
    return;
  NSColor::controlAccentColor()->setFill();
  NSBezierPath::bezierPathWithRoundedRect(filled, std::min(radius, filled.width() / 2), radius).fill();
}

void NSProgressIndicator::drawSpinner(const NSRect& bounds) const
{
  const CGFloat side = std::min(bounds.width(), bounds.height());
  const NSPoint center{bounds.midX(), bounds.midY()};
  const CGFloat outer = side / 2;
  const CGFloat inner = outer * 0.5;
  const CGFloat width = std::max<CGFloat>(1.5, side / 12);
  // The brightest spoke turns clockwise, one spoke a frame.
  const int lead = int(step_ % spokes);
  for (int i = 0; i < spokes; ++i) {
    const double angle = pi / 2 - 2 * pi * i / spokes;
    const int age = (lead - i + spokes) % spokes;
    const CGFloat alpha = animating_ ? 1.0 - 0.75 * age / (spokes - 1) : 0.35;
    NSBezierPath spoke;
    spoke.move({center.x + inner * std::cos(angle), center.y + inner * std::sin(angle)});
    spoke.line({center.x + outer * 0.92 * std::cos(angle), center.y + outer * 0.92 * std::sin(angle)});
    spoke.setLineWidth(width);
    spoke.setLineCapStyle(NSLineCapStyle::round);
    NSColor::labelColor()->withAlphaComponent(0.85 * alpha)->setStroke();
    spoke.stroke();
  }
}

NSAccessibilityRole NSProgressIndicator::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityProgressIndicatorRole;
}

std::any NSProgressIndicator::accessibilityValue() const
{
  if (explicitAccessibilityValue().has_value())
    return explicitAccessibilityValue();
  if (indeterminate_ || style_ == NSProgressIndicatorStyle::spinning)
    return {};
  return std::clamp(value_, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}
