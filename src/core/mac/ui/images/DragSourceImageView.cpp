#include "core/mac/ui/images/DragSourceImageView.h"

#include "platform/appkit/views/NSDraggingItem.h"
#include "platform/appkit/views/NSDraggingSession.h"

void DragSourceImageView::mouseDragged(const NSEvent& event)
{
  auto picture = image();
  if (!allowImageCopy_ || !picture)
    return;
  NSDraggingItem item{NSPasteboardWriting(picture)};
  item.setDraggingFrame(bounds(), picture);
  beginDraggingSession({item}, event,
                       std::static_pointer_cast<DragSourceImageView>(shared_from_this()));
}

NSDragOperation DragSourceImageView::draggingSession(NSDraggingSession&, NSDraggingContext)
{
  return NSDragOperation::generic;
}
