#include "platform/appkit/controls/NSScroller.h"

#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"

#include <algorithm>

namespace {

// The slot keeps this far from the scroller's edges; the knob never gets shorter.
constexpr CGFloat slotInset = 3;
constexpr CGFloat minimumKnobLength = 18;

} // namespace

NSScroller::NSScroller(NSRect frame) : NSControl(frame) { setEnabled(false); }

NSScroller::NSScroller(const NSCoder&) : NSScroller(NSZeroRect) {}

NSScroller::~NSScroller() = default;

CGFloat NSScroller::scrollerWidth(NSControlSize controlSize, NSScrollerStyle)
{
  return controlSize == NSControlSize::regular || controlSize == NSControlSize::large ? 15 : 11;
}

void NSScroller::setScrollerStyle(NSScrollerStyle style)
{
  style_ = style;
  setNeedsDisplay(true);
}

void NSScroller::setKnobProportion(CGFloat proportion)
{
  proportion = std::clamp(proportion, 0.0, 1.0);
  if (proportion == knobProportion_)
    return;
  knobProportion_ = proportion;
  setNeedsDisplay(true);
}

NSRect NSScroller::slotRect() const { return bounds().insetBy(slotInset, slotInset); }

NSRect NSScroller::knobRect() const
{
  const NSRect slot = slotRect();
  if (!isEnabled() || slot.isEmpty())
    return NSZeroRect;
  const bool vertical = isVertical();
  const CGFloat length = vertical ? slot.height() : slot.width();
  const CGFloat knob = std::min(length, std::max(minimumKnobLength, length * knobProportion_));
  const CGFloat offset = (length - knob) * std::clamp(doubleValue(), 0.0, 1.0);
  if (vertical)
    return {slot.minX(), slot.minY() + offset, slot.width(), knob};
  return {slot.minX() + offset, slot.minY(), knob, slot.height()};
}

double NSScroller::valueForKnobOffset(CGFloat offset) const
{
  const NSRect slot = slotRect();
  const NSRect knob = knobRect();
  const CGFloat travel = isVertical() ? slot.height() - knob.height() : slot.width() - knob.width();
  if (travel <= 0)
    return 0;
  const CGFloat start = isVertical() ? slot.minY() : slot.minX();
  return std::clamp((offset - start) / travel, 0.0, 1.0);
}

void NSScroller::draw(NSRect)
{
  if (style_ == NSScrollerStyle::legacy) {
    ControlLook::trackFill()->setFill();
    NSBezierPath::bezierPathWithRect(bounds()).fill();
  }
  const NSRect knob = knobRect();
  if (knob.isEmpty())
    return;
  const CGFloat radius = std::min(knob.width(), knob.height()) / 2;
  (tracking_ ? ControlLook::secondaryText() : ControlLook::controlBorder())->setFill();
  NSBezierPath::bezierPathWithRoundedRect(knob, radius, radius).fill();
}

NSScrollView* NSScroller::scrollView() const
{
  auto* scrollView = dynamic_cast<NSScrollView*>(superview().get());
  if (!scrollView)
    return nullptr;
  const bool mine = scrollView->vertical_.get() == this || scrollView->horizontal_.get() == this;
  return mine ? scrollView : nullptr;
}

void NSScroller::mouseDown(const NSEvent& event)
{
  NSScrollView* owner = scrollView();
  if (!isEnabled() || !owner)
    return;
  const NSPoint at = convertFrom(event.locationInWindow(), nullptr);
  const NSRect knob = knobRect();
  if (knob.contains(at)) {
    tracking_ = true;
    grabOffset_ = along(at) - (isVertical() ? knob.minY() : knob.minX());
    setNeedsDisplay(true);
    owner->scrollerTrackingBegan();
    return;
  }
  const CGFloat knobStart = isVertical() ? knob.minY() : knob.minX();
  owner->scrollerPaged(*this, along(at) > knobStart);
}

void NSScroller::mouseDragged(const NSEvent& event)
{
  NSScrollView* owner = scrollView();
  if (!tracking_ || !owner)
    return;
  const NSPoint at = convertFrom(event.locationInWindow(), nullptr);
  owner->scrollerTracked(*this, valueForKnobOffset(along(at) - grabOffset_));
}

void NSScroller::mouseUp(const NSEvent&)
{
  if (!tracking_)
    return;
  tracking_ = false;
  setNeedsDisplay(true);
  if (NSScrollView* owner = scrollView())
    owner->scrollerTrackingEnded();
}

NSAccessibilityRole NSScroller::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityScrollBarRole;
}

std::any NSScroller::accessibilityValue() const
{
  if (explicitAccessibilityValue().has_value())
    return explicitAccessibilityValue();
  return doubleValue();
}

std::shared_ptr<NSObject> NSScroller::accessibilityParent() const
{
  if (auto owner = superview(); owner && owner->isScrollView())
    return owner;
  return NSControl::accessibilityParent();
}
