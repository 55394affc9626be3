#include "core/mac/ui/text/NoBorderVerticallyCenteredTextFieldCell.h"

#include "core/mac/ui/text/CenteredTitleRect.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"

NSRect NoBorderVerticallyCenteredTextFieldCell::titleRect(NSRect forBounds) const
{
  if (centred_)
    return forBounds;
  return centredTitleRect(forBounds, NSTextFieldCell::titleRect(forBounds),
                          height(attributedStringValue(), forBounds.width(), maxRows_));
}

void NoBorderVerticallyCenteredTextFieldCell::drawInterior(NSRect withFrame, NSView& in)
{
  if (drawsBackground() && backgroundColor()) {
    backgroundColor()->set();
    auto context = NSGraphicsContext::current();
    NSRectFillUsingOperation(withFrame, context ? context->compositingOperation() : NSCompositingOperation::copy);
  }
  const NSRect centred = titleRect(withFrame);
  centred_ = true;
  NSTextFieldCell::drawInterior(centred, in);
  centred_ = false;
}

// The field hands over its title rectangle, which is this cell's centred one already.
void NoBorderVerticallyCenteredTextFieldCell::select(NSRect withFrame, NSView& in, NSText& editor,
                                                     const std::shared_ptr<NSObject>& delegate, long start,
                                                     long length)
{
  NSTextFieldCell::select(withFrame, in, editor, delegate, start, length);
}
