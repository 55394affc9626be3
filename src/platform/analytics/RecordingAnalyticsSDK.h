#pragma once

#include "platform/analytics/AnalyticsSDK.h"
#include "platform/foundation/NSError.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

// The SDK of tests: records every call and sends nothing. Safe from any thread, as
// breadcrumbs may come from any.
class RecordingAnalyticsSDK : public AnalyticsSDK {
public:
  struct Event {
    std::string name;
    AnalyticsParameters parameters;
    bool operator==(const Event&) const = default;
  };

  // The shared SDK under test, emptied before each test.
  static RecordingAnalyticsSDK& shared();

  void logEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void setAnalyticsUserId(const std::string& userId) override;
  void setCrashReporterUserId(const std::string& userId) override;
  void setUserProperty(const std::string& value, const std::string& name) override;
  void setCrashKey(const std::string& key, const CrashKeyValue& value) override;
  void addBreadcrumb(const std::string& line) override;
  void recordNonFatal(const NSError& error) override;

  std::vector<Event> events() const;
  std::optional<std::string> analyticsUserId() const;
  std::optional<std::string> crashReporterUserId() const;
  std::map<std::string, std::string> userProperties() const;
  std::map<std::string, CrashKeyValue> crashKeys() const;
  std::vector<std::string> breadcrumbs() const;
  std::vector<NSError> nonFatals() const;

  void reset();

private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::optional<std::string> analyticsUserId_;
  std::optional<std::string> crashReporterUserId_;
  std::map<std::string, std::string> userProperties_;
  std::map<std::string, CrashKeyValue> crashKeys_;
  std::vector<std::string> breadcrumbs_;
  std::vector<NSError> nonFatals_;
};
