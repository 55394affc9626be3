#include "platform/appkit/text/NSTextAttachment.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSTextAttachmentCell.h"

void NSTextAttachment::setAttachmentCell(std::shared_ptr<NSTextAttachmentCell> cell)
{
  cell_ = std::move(cell);
  if (cell_)
    cell_->setAttachment(weak_from_this());
}

NSRect NSTextAttachment::attachmentBounds() const
{
  if (bounds_ != NSZeroRect)
    return bounds_;
  if (cell_)
    return {NSZeroPoint, cell_->cellSize()};
  if (image_)
    return {NSZeroPoint, image_->size()};
  return NSZeroRect;
}
