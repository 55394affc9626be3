#include "core/shared/analytics/AppAnalytics.h"

#include "platform/foundation/MainThread.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

void AppAnalytics::logLexivaneEvent(const std::string& name, const std::map<std::string, std::string>& parameters)
{
  assertMainThread("AppAnalytics.logLexivaneEvent");
  const auto event = analyticsEvent(name);
  if (!event) {
    os_log(OSLogType::error, Log::error(), "Unknown analytics event: %{public}@", name);
    return;
  }
  logEvent(*event, AnalyticsParameters(parameters.begin(), parameters.end()));
}

void AppAnalytics::setLexivaneCrashContextString(const std::string& key, const std::string& value)
{
  setCrashContextString(value, key);
}

void AppAnalytics::setLexivaneCrashContextBool(const std::string& key, bool value)
{
  setCrashContextBool(value, key);
}
