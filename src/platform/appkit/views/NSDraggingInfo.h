#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSView.h"

#include <any>
#include <memory>

class NSPasteboard;

// What a drop target learns about the drag over it. Locations are in window
// coordinates.
class NSDraggingInfo {
public:
  NSDraggingInfo(std::shared_ptr<NSPasteboard> pasteboard, NSPoint draggingLocation,
                 NSDragOperation sourceOperationMask = NSDragOperation::every, std::any draggingSource = {})
      : pasteboard_(std::move(pasteboard)), location_(draggingLocation), mask_(sourceOperationMask),
        source_(std::move(draggingSource))
  {
  }

  const std::shared_ptr<NSPasteboard>& draggingPasteboard() const { return pasteboard_; }
  NSPoint draggingLocation() const { return location_; }
  void setDraggingLocation(NSPoint location) { location_ = location; }
  NSDragOperation draggingSourceOperationMask() const { return mask_; }
  const std::any& draggingSource() const { return source_; }

private:
  std::shared_ptr<NSPasteboard> pasteboard_;
  NSPoint location_;
  NSDragOperation mask_;
  std::any source_;
};
