#include "core/mac/ui/buttons/RoundedOutsideFocusButtonCell.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/foundation/MainThread.h"

void RoundedOutsideFocusButtonCell::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("RoundedOutsideFocusButtonCell.drawFocusRingMask");
  if (!NSApp->isFullKeyboardAccessEnabled())
    return;
  NSBezierPath::bezierPathWithRoundedRect(withFrame, focusRingCornerRadius, focusRingCornerRadius).fill();
}

NSRect RoundedOutsideFocusButtonCell::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  return NSApp->isFullKeyboardAccessEnabled() ? forBounds : NSZeroRect;
}
