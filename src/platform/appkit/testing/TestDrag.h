#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSDraggingInfo.h"

#include <memory>

class NSDraggingSession;
class NSPasteboard;
class NSView;
class NSWindow;

// One drag of a pasteboard over a window, delivered to the window's drop side as the
// live path delivers it.
class TestDrag {
public:
  TestDrag(NSWindow& window, std::shared_ptr<NSPasteboard> pasteboard,
           NSDragOperation sourceOperationMask = NSDragOperation::every);
  // A drag a view of the application began: it begins now (the source hears
  // willBeginAt), its operations are those the source allows within the application,
  // and dropping (or endOutside) ends it, telling the source the operation performed.
  TestDrag(NSWindow& window, const std::shared_ptr<NSDraggingSession>& session);

  // The session a view began last, until it ended.
  static std::shared_ptr<NSDraggingSession> lastSession();

  // `at` is in the view's own coordinates.
  NSDragOperation moveTo(NSView& view, NSPoint at);
  NSDragOperation moveTo(NSPoint windowPoint);
  void leave();
  // Drops at the last location.
  bool drop();
  // The drag of a session ends outside the application, where another program
  // performed `operation` (none: it was given up).
  void endOutside(NSDragOperation operation = NSDragOperation::none);

  NSDraggingInfo& info() { return info_; }

private:
  NSPoint screenPoint() const;

  NSWindow& window_;
  NSDraggingInfo info_;
  std::shared_ptr<NSDraggingSession> session_;
  NSDragOperation lastAnswer_ = NSDragOperation::none;
};
