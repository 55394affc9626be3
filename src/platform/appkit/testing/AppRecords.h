#pragma once

#include <memory>
#include <vector>

class NSDraggingSession;

// What the application only records under test; each test starts from nothing.
namespace AppRecords {

// NSSound.beep() calls.
int beeps();
// terminate(_:) calls that went ahead (the process goes on).
int terminateRequests();
// Drags started out of views (beginDraggingSession), oldest first.
const std::vector<std::shared_ptr<NSDraggingSession>>& draggingSessions();

} // namespace AppRecords
