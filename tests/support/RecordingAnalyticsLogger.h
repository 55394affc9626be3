#pragma once

#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"

#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

// Writes down every analytics event as "name key=value ...", and the crash reporter's
// Boolean keys as "key=true". The process keeps the first back-end of each test, so the
// first call in a test installs this one afresh, emptied.
class RecordingAnalyticsLogger : public AnalyticsLoggerType {
public:
  static RecordingAnalyticsLogger& installed()
  {
    static const auto logger = std::make_shared<RecordingAnalyticsLogger>();
    if (AnalyticsLogger::shared().activeLogger() != logger) {
      logger->events.clear();
      logger->crashKeys.clear();
      AnalyticsLogger::setActiveLogger(logger);
    }
    return *logger;
  }

  void setUserID(const std::string&) override {}
  void setUserProperty(const std::string&, const std::string&) override {}
  void logEvent(AnalyticsEvent event, const AnalyticsParameters& parameters) override
  {
    std::ostringstream line;
    line << name(event);
    for (const auto& [key, value] : parameters)
      std::visit([&](const auto& each) { line << ' ' << key << '=' << each; }, value);
    events.push_back(line.str());
  }
  void setCrashContextString(const std::string&, const std::string&) override {}
  void setCrashContextBool(bool value, const std::string& key) override
  {
    crashKeys.push_back(key + (value ? "=true" : "=false"));
  }
  void logCrashMessage(CrashLogMessage) override {}
  void logCrashMessage(CrashLogMessage, const std::string&) override {}
  void logNonFatalException(const std::exception&) override {}

  std::vector<std::string> events;
  std::vector<std::string> crashKeys;
};
