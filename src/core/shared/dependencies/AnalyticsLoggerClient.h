#pragma once

#include "core/shared/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsParameters.h"
#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"

#include <functional>
#include <string>

class NSError;

// Analytics for the view models that take their services from the registry: each
// endpoint goes to the active back-end of AnalyticsLogger, and does nothing while none
// is installed. Main thread.
struct AnalyticsClient {
  std::function<void(AnalyticsEvent, const AnalyticsParameters&)> log =
      unimplemented<void(AnalyticsEvent, const AnalyticsParameters&)>(DECLARATION("AnalyticsClient.log"));
  std::function<void(const NSError&)> logNonFatalException =
      unimplemented<void(const NSError&)>(DECLARATION("AnalyticsClient.logNonFatalException"));
  std::function<void(const std::string&)> setUser =
      unimplemented<void(const std::string&)>(DECLARATION("AnalyticsClient.setUser"));
};

class DependencyValues;
const AnalyticsClient& analytics(const DependencyValues& values);
void setAnalytics(DependencyValues& values, AnalyticsClient client);

// Tests and previews use the live value: with no back-end installed there, every call
// does nothing, and nothing is reported.
template <>
struct DependencyKey<AnalyticsClient> {
  static AnalyticsClient liveValue();
  static AnalyticsClient testValue() { return liveValue(); }
  static AnalyticsClient previewValue() { return liveValue(); }
};
