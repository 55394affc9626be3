#pragma once

// What the application only records under test; each test starts from nothing.
namespace AppRecords {

// NSSound.beep() calls.
int beeps();
// terminate(_:) calls that went ahead (the process goes on).
int terminateRequests();

} // namespace AppRecords
