#pragma once

#include "core/shared/analytics/AnalyticsEvent.h"
#include "core/shared/analytics/CrashLogMessage.h"
#include "platform/analytics/AnalyticsParameters.h"

#include <exception>
#include <string>

// What a type adopts to be able to log: each operation goes to the active back-end of
// AnalyticsLogger, and does nothing while none is installed. Main thread.
class AnalyticsLoggable {
public:
  void setUserID(const std::string& userID) const;
  void setUserProperty(const std::string& value, const std::string& name) const;
  void logEvent(AnalyticsEvent event, const AnalyticsParameters& parameters = {}) const;
  void setCrashContextString(const std::string& value, const std::string& key) const;
  void setCrashContextBool(bool value, const std::string& key) const;
  void logCrashMessage(CrashLogMessage message) const;
  void logCrashMessage(CrashLogMessage message, const std::string& details) const;
  void logNonFatalException(const std::exception& error) const;

protected:
  ~AnalyticsLoggable() = default;
};
