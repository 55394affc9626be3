#pragma once

#include <string>

// A change the person made that the framework could not keep: what it was, in a
// sentence ("The highlight could not be saved."), and why ("The disk is full.", or
// empty when the store named no cause).
struct JQWriteFailureRecord {
  std::string what;
  std::string reason;
};

// The notification of such a change, posted on a later turn than the failed call, with
// its JQWriteFailureRecord as the object. Changes made through asynchronous members
// fail to their caller instead.
struct JQStorageEventsMonitor {
  static constexpr const char* WriteDidFailNotification = "JQStorageWriteDidFailNotification";
};
