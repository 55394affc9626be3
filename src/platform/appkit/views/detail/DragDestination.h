#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class NSDraggingInfo;
class NSWindow;

namespace detail {

// The destination side of the drag over one window: which view the drag is over and
// what that view last answered.
class DragDestination {
public:
  explicit DragDestination(NSWindow& window) : window_(window) {}

  // The drag moved to the info's location: the view it left is exited, the view it
  // reached is entered, the view it stays over is updated.
  NSDragOperation moved(NSDraggingInfo& info);
  void exited(NSDraggingInfo& info);
  // A drop at the last location: prepare, perform and conclude, each only after the
  // one before agreed. A drop that the view answered with no operation is an exit.
  bool dropped(NSDraggingInfo& info);

private:
  // The deepest shown view under the location that registered one of the types the
  // dragging pasteboard offers.
  std::shared_ptr<NSView> destinationAt(NSDraggingInfo& info) const;
  void end();

  NSWindow& window_;
  std::weak_ptr<NSView> target_;
  NSDragOperation operation_ = NSDragOperation::none;
};

} // namespace detail
