#include "core/shared/analytics/AnalyticsLoggable.h"

#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "platform/foundation/MainThread.h"

namespace {

AnalyticsLoggerType* activeLogger(const char* operation)
{
  assertMainThread(operation);
  return AnalyticsLogger::shared().activeLogger().get();
}

} // namespace

void AnalyticsLoggable::setUserID(const std::string& userID) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.setUserID"))
    logger->setUserID(userID);
}

void AnalyticsLoggable::setUserProperty(const std::string& value, const std::string& name) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.setUserProperty"))
    logger->setUserProperty(value, name);
}

void AnalyticsLoggable::logEvent(AnalyticsEvent event, const AnalyticsParameters& parameters) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.logEvent"))
    logger->logEvent(event, parameters);
}

void AnalyticsLoggable::setCrashContextString(const std::string& value, const std::string& key) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.setCrashContextString"))
    logger->setCrashContextString(value, key);
}

void AnalyticsLoggable::setCrashContextBool(bool value, const std::string& key) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.setCrashContextBool"))
    logger->setCrashContextBool(value, key);
}

void AnalyticsLoggable::logCrashMessage(CrashLogMessage message) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.logCrashMessage"))
    logger->logCrashMessage(message);
}

void AnalyticsLoggable::logCrashMessage(CrashLogMessage message, const std::string& details) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.logCrashMessage"))
    logger->logCrashMessage(message, details);
}

void AnalyticsLoggable::logNonFatalException(const std::exception& error) const
{
  if (auto* logger = activeLogger("AnalyticsLoggable.logNonFatalException"))
    logger->logNonFatalException(error);
}
