#include "platform/appkit/testing/TestDrag.h"

#include "platform/appkit/views/NSDraggingSession.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/DragSource.h"

TestDrag::TestDrag(NSWindow& window, std::shared_ptr<NSPasteboard> pasteboard, NSDragOperation sourceOperationMask)
    : window_(window), info_(std::move(pasteboard), NSPoint{}, sourceOperationMask)
{
}

TestDrag::TestDrag(NSWindow& window, const std::shared_ptr<NSDraggingSession>& session)
    : window_(window), info_(session->draggingPasteboard(), NSPoint{}, NSDragOperation::none), session_(session)
{
  session->begin();
  info_ = NSDraggingInfo(session->draggingPasteboard(), NSPoint{},
                         session->sourceOperationMask(NSDraggingContext::withinApplication),
                         std::any(session->source()));
}

std::shared_ptr<NSDraggingSession> TestDrag::lastSession() { return detail::DragSource::lastBegun(); }

NSPoint TestDrag::screenPoint() const { return window_.convertPointToScreen(info_.draggingLocation()); }

NSDragOperation TestDrag::moveTo(NSView& view, NSPoint at) { return moveTo(view.convertTo(at, nullptr)); }

NSDragOperation TestDrag::moveTo(NSPoint windowPoint)
{
  info_.setDraggingLocation(windowPoint);
  if (session_)
    session_->moved(screenPoint());
  lastAnswer_ = window_.dragMoved(info_);
  return lastAnswer_;
}

void TestDrag::leave()
{
  window_.dragExited(info_);
  lastAnswer_ = NSDragOperation::none;
}

bool TestDrag::drop()
{
  const bool dropped = window_.dragDropped(info_);
  if (session_)
    session_->end(screenPoint(), dropped ? lastAnswer_ : NSDragOperation::none);
  return dropped;
}

void TestDrag::endOutside(NSDragOperation operation)
{
  if (session_)
    session_->end(screenPoint(), operation);
}
