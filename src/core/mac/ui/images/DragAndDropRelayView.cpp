#include "core/mac/ui/images/DragAndDropRelayView.h"

#include "core/mac/ui/views/DragAndDropView.h"

bool DragAndDropRelayView::relayDropToParent(NSDraggingInfo& info)
{
  return viewForDragAndDrop_ && viewForDragAndDrop_->shouldAcceptDrag(info);
}

NSDragOperation DragAndDropRelayView::draggingEntered(NSDraggingInfo& info)
{
  return viewForDragAndDrop_ ? viewForDragAndDrop_->draggingEntered(info) : NSDragOperation::none;
}

void DragAndDropRelayView::draggingExited(NSDraggingInfo* info)
{
  if (viewForDragAndDrop_)
    viewForDragAndDrop_->draggingExited(info);
}

bool DragAndDropRelayView::prepareForDragOperation(NSDraggingInfo& info) { return relayDropToParent(info); }

bool DragAndDropRelayView::performDragOperation(NSDraggingInfo& info)
{
  return viewForDragAndDrop_ && viewForDragAndDrop_->performDragOperation(info);
}
