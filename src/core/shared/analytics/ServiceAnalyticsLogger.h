#pragma once

#include "core/shared/analytics/AnalyticsLoggerType.h"

// The back-end of the product: the usage-analytics and crash-reporting service SDK,
// with the service's limits applied here before the SDK is called. Main thread.
class ServiceAnalyticsLogger : public AnalyticsLoggerType {
public:
  static constexpr std::size_t maximumParameterCount = 25;
  static constexpr std::size_t maximumNameLength = 40; // event names and parameter keys
  static constexpr std::size_t maximumTextValueLength = 100;
  static constexpr std::size_t maximumUserPropertyNameLength = 24;
  static constexpr std::size_t maximumUserPropertyValueLength = 36;

  void setUserID(const std::string& userID) override;
  void setUserProperty(const std::string& value, const std::string& name) override;
  void logEvent(AnalyticsEvent event, const AnalyticsParameters& parameters) override;
  void setCrashContextString(const std::string& value, const std::string& key) override;
  void setCrashContextBool(bool value, const std::string& key) override;
  void logCrashMessage(CrashLogMessage message) override;
  void logCrashMessage(CrashLogMessage message, const std::string& details) override;
  void logNonFatalException(const std::exception& error) override;

  // The parameters as the service takes them: at most 25, in the map's order; keys cut
  // to 40 characters (keys that then agree leave one entry, the later value) and text
  // values to 100. Characters are user-perceived ones, never cut apart.
  static AnalyticsParameters limitedParameters(const AnalyticsParameters& parameters);
  // The map as the debug line shows it: ["key": "text", "count": 3].
  static std::string describe(const AnalyticsParameters& parameters);
};
