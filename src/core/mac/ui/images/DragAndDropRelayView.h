#pragma once

#include "core/mac/ui/images/BasicImageView.h"

class DragAndDropView;

// Passes the drops that land on it to the drop view it is given.
class DragAndDropRelayView : public BasicImageView {
public:
  using BasicImageView::BasicImageView;

  std::shared_ptr<DragAndDropView> viewForDragAndDrop() const { return viewForDragAndDrop_; }
  void setViewForDragAndDrop(std::shared_ptr<DragAndDropView> view) { viewForDragAndDrop_ = std::move(view); }

  bool relayDropToParent(NSDraggingInfo& info) override;
  NSDragOperation draggingEntered(NSDraggingInfo& info) override;
  void draggingExited(NSDraggingInfo* info) override;
  bool prepareForDragOperation(NSDraggingInfo& info) override;
  bool performDragOperation(NSDraggingInfo& info) override;

private:
  std::shared_ptr<DragAndDropView> viewForDragAndDrop_;
};
