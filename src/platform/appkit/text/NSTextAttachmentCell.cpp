#include "platform/appkit/text/NSTextAttachmentCell.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSTextAttachment.h"

void NSTextAttachmentCell::draw(const NSRect& withFrame, NSView*)
{
  if (auto owner = attachment())
    if (auto image = owner->image())
      image->draw(withFrame);
}

NSSize NSTextAttachmentCell::cellSize() const
{
  auto owner = attachment();
  return owner && owner->image() ? owner->image()->size() : NSZeroSize;
}
