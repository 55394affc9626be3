#include "platform/appkit/testing/TestDrag.h"

#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"

TestDrag::TestDrag(NSWindow& window, std::shared_ptr<NSPasteboard> pasteboard, NSDragOperation sourceOperationMask)
    : window_(window), info_(std::move(pasteboard), NSPoint{}, sourceOperationMask)
{
}

NSDragOperation TestDrag::moveTo(NSView& view, NSPoint at) { return moveTo(view.convertTo(at, nullptr)); }

NSDragOperation TestDrag::moveTo(NSPoint windowPoint)
{
  info_.setDraggingLocation(windowPoint);
  return window_.dragMoved(info_);
}

void TestDrag::leave() { window_.dragExited(info_); }

bool TestDrag::drop() { return window_.dragDropped(info_); }
