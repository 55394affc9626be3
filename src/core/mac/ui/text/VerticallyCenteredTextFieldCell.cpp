#include "core/mac/ui/text/VerticallyCenteredTextFieldCell.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/CenteredTitleRect.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"

NSRect VerticallyCenteredTextFieldCell::titleRect(NSRect forBounds) const
{
  if (centred_)
    return forBounds;
  return centredTitleRect(forBounds, NSTextFieldCell::titleRect(forBounds), attributedStringValue().size().height);
}

void VerticallyCenteredTextFieldCell::drawInterior(NSRect withFrame, NSView& in)
{
  const NSRect centred = titleRect(withFrame);
  centred_ = true;
  NSTextFieldCell::drawInterior(centred, in);
  centred_ = false;
}

// The field hands over its title rectangle, which is this cell's centred one already.
void VerticallyCenteredTextFieldCell::select(NSRect withFrame, NSView& in, NSText& editor,
                                             const std::shared_ptr<NSObject>& delegate, long start, long length)
{
  NSTextFieldCell::select(withFrame, in, editor, delegate, start, length);
}

void VerticallyCenteredTextFieldCell::draw(NSRect withFrame, NSView& in)
{
  auto border = NSBezierPath::bezierPathWithRoundedRect(withFrame, 4, 4);
  border.addClip();
  NSTextFieldCell::draw(withFrame, in);
  paletteUnselectedButton()->setStroke();
  // The clip stays: only the inner half of the line shows.
  border.stroke();
}
