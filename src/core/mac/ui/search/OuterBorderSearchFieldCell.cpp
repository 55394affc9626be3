#include "core/mac/ui/search/OuterBorderSearchFieldCell.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/foundation/MainThread.h"

void OuterBorderSearchFieldCell::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("OuterBorderSearchFieldCell.drawFocusRingMask");
  if (!NSApp->isFullKeyboardAccessEnabled())
    return;
  auto context = NSGraphicsContext::current();
  NSRectFillUsingOperation(withFrame, context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
}

NSRect OuterBorderSearchFieldCell::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  return NSApp->isFullKeyboardAccessEnabled() ? forBounds : NSZeroRect;
}
