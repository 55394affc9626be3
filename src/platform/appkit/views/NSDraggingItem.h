#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSImage;

// One thing dragged out of a view: what it writes to the pasteboard (an image) and the
// frame and picture it is shown as while it moves (in the view's coordinates).
class NSDraggingItem {
public:
  explicit NSDraggingItem(std::shared_ptr<NSImage> pasteboardWriter) : item_(std::move(pasteboardWriter)) {}

  const std::shared_ptr<NSImage>& item() const { return item_; }
  NSRect draggingFrame() const { return draggingFrame_; }
  const std::shared_ptr<NSImage>& imageContents() const { return contents_; }
  void setDraggingFrame(NSRect frame, std::shared_ptr<NSImage> contents)
  {
    draggingFrame_ = frame;
    contents_ = std::move(contents);
  }

private:
  std::shared_ptr<NSImage> item_;
  NSRect draggingFrame_;
  std::shared_ptr<NSImage> contents_;
};
