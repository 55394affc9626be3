#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSDraggingInfo.h"

#include <memory>

class NSPasteboard;
class NSView;
class NSWindow;

// One drag of a pasteboard over a window, delivered to the window's drop side as the
// live path delivers it.
class TestDrag {
public:
  TestDrag(NSWindow& window, std::shared_ptr<NSPasteboard> pasteboard,
           NSDragOperation sourceOperationMask = NSDragOperation::every);

  // `at` is in the view's own coordinates.
  NSDragOperation moveTo(NSView& view, NSPoint at);
  NSDragOperation moveTo(NSPoint windowPoint);
  void leave();
  // Drops at the last location.
  bool drop();

  NSDraggingInfo& info() { return info_; }

private:
  NSWindow& window_;
  NSDraggingInfo info_;
};
