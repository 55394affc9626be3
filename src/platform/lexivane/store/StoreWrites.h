#pragma once

#include <functional>
#include <string>

class LexivaneError;

// The person's changes that the framework's synchronous members keep: a change whose
// write fails has nobody to fail to, so the failure is logged and told through
// JQStorageEventsMonitor::WriteDidFailNotification, and the member answers as for a
// change that was not made. Main thread only.
namespace StoreWrites {

// `what` says what could not be kept ("The highlight could not be saved.").
void report(const std::string& what, const LexivaneError& failure);
// Runs `write`; a storage failure is reported and answered false, any other error
// passes through.
bool attempt(const std::string& what, const std::function<void()>& write);

} // namespace StoreWrites
