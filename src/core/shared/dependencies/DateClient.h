#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Date.h"

#include <functional>

// The clock. `now` is the one endpoint that may be called from any thread.
struct DateClient {
  std::function<Date()> now = unimplementedNow(DECLARATION("DateClient.now"));

  // Reports, then answers the epoch; checks no thread, as `now` is free-threaded.
  static std::function<Date()> unimplementedNow(Declaration endpoint);
};

class DependencyValues;
const DateClient& date(const DependencyValues& values);
void setDate(DependencyValues& values, DateClient client);

// The live value reads the system clock; tests and previews use it too. A test that
// needs a fixed date overrides `date`.
template <>
struct DependencyKey<DateClient> {
  static DateClient liveValue();
  static DateClient testValue() { return liveValue(); }
  static DateClient previewValue() { return liveValue(); }
};
