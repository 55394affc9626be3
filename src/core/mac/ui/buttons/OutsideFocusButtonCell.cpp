#include "core/mac/ui/buttons/OutsideFocusButtonCell.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/foundation/MainThread.h"

void OutsideFocusButtonCell::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("OutsideFocusButtonCell.drawFocusRingMask");
  if (!NSApp->isFullKeyboardAccessEnabled())
    return;
  auto context = NSGraphicsContext::current();
  NSRectFillUsingOperation(withFrame, context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
}

NSRect OutsideFocusButtonCell::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  return NSApp->isFullKeyboardAccessEnabled() ? forBounds : NSZeroRect;
}
