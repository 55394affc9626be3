#include "platform/appkit/app/PlainButton.h"

#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/MainThread.h"

PlainButton::PlainButton(NSRect frame, std::function<void()> action) : NSView(frame), action_(std::move(action))
{
  setAccessibilityRole(NSAccessibilityButtonRole);
}

void PlainButton::setEnabled(bool enabled)
{
  enabled_ = enabled;
  if (!enabled)
    pressed_ = false;
  updateOpacity();
}

void PlainButton::setDimsWhenPressed(bool dims)
{
  dimsWhenPressed_ = dims;
  updateOpacity();
}

NSView* PlainButton::hitTest(NSPoint point)
{
  return !isHidden() && frame().contains(point) ? this : nullptr;
}

void PlainButton::mouseDown(const NSEvent& event)
{
  assertMainThread("PlainButton.mouseDown");
  if (enabled_)
    setPressed(contains(event));
}

void PlainButton::mouseDragged(const NSEvent& event)
{
  if (enabled_)
    setPressed(contains(event));
}

void PlainButton::mouseUp(const NSEvent& event)
{
  assertMainThread("PlainButton.mouseUp");
  const bool run = enabled_ && pressed_ && contains(event);
  setPressed(false);
  if (run && action_)
    action_();
}

void PlainButton::highlight(bool pressed) { setPressed(enabled_ && pressed); }

bool PlainButton::contains(const NSEvent& event) const
{
  const NSPoint point = convertFrom(event.locationInWindow(), nullptr);
  return bounds().contains(point);
}

void PlainButton::setPressed(bool pressed)
{
  if (pressed_ == pressed)
    return;
  pressed_ = pressed;
  updateOpacity();
}

void PlainButton::updateOpacity()
{
  if (!enabled_)
    setAlphaValue(disabledOpacity);
  else
    setAlphaValue(pressed_ && dimsWhenPressed_ ? pressedOpacity : 1);
}
