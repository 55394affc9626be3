#pragma once

#include "core/shared/analytics/AnalyticsEvent.h"
#include "core/shared/analytics/CrashLogMessage.h"
#include "platform/analytics/AnalyticsParameters.h"

#include <exception>
#include <string>

// An analytics back-end. None of its operations fails from the caller's point of view.
class AnalyticsLoggerType {
public:
  virtual ~AnalyticsLoggerType() = default;

  virtual void setUserID(const std::string& userID) = 0;
  virtual void setUserProperty(const std::string& value, const std::string& name) = 0;
  virtual void logEvent(AnalyticsEvent event, const AnalyticsParameters& parameters) = 0;
  virtual void setCrashContextString(const std::string& value, const std::string& key) = 0;
  virtual void setCrashContextBool(bool value, const std::string& key) = 0;
  virtual void logCrashMessage(CrashLogMessage message) = 0;
  virtual void logCrashMessage(CrashLogMessage message, const std::string& details) = 0;
  virtual void logNonFatalException(const std::exception& error) = 0;
};
