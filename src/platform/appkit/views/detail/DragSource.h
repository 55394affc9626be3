#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSDraggingSession;

// Where a drag that a view began goes on.
namespace detail::DragSource {

// Live: the desktop's drag starts once the current event is handled (so that a view
// begins it from mouseDragged and returns), with the first item's picture held at
// `pointInView`. Under test the session waits for the test to drive it.
void start(const std::shared_ptr<NSDraggingSession>& session, NSPoint pointInView);
// The session of the desktop drag running now: a drop inside the application comes
// from it.
std::shared_ptr<NSDraggingSession> running();
// Under test: the session begun last, until it ended.
std::shared_ptr<NSDraggingSession> lastBegun();

} // namespace detail::DragSource
