#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSPasteboard.h"

#include <memory>

class NSImage;

// One thing dragged: what it writes to the dragging pasteboard and the picture that
// follows the pointer, placed by its dragging frame (the source view's coordinates).
class NSDraggingItem {
public:
  explicit NSDraggingItem(NSPasteboardWriting pasteboardWriter) : item_(std::move(pasteboardWriter)) {}

  const NSPasteboardWriting& item() const { return item_; }
  NSRect draggingFrame() const { return draggingFrame_; }
  void setDraggingFrame(NSRect frame, std::shared_ptr<NSImage> contents)
  {
    draggingFrame_ = frame;
    contents_ = std::move(contents);
  }
  void setDraggingFrame(NSRect frame) { draggingFrame_ = frame; }
  const std::shared_ptr<NSImage>& contents() const { return contents_; }

private:
  NSPasteboardWriting item_;
  NSRect draggingFrame_;
  std::shared_ptr<NSImage> contents_;
};
