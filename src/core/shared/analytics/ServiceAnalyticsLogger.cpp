#include "core/shared/analytics/ServiceAnalyticsLogger.h"

#include "platform/analytics/AnalyticsSDK.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/TruncateGraphemes.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/OSLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace {

// An error of another kind becomes a platform error named after its type.
NSError platformError(const std::exception& error)
{
  if (const auto* platform = dynamic_cast<const NSError*>(&error))
    return *platform;
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  return NSError(status == 0 && demangled ? demangled.get() : mangled, 0, error.what());
}

std::string descriptionOf(const std::exception& error)
{
  if (const auto* platform = dynamic_cast<const NSError*>(&error))
    return platform->localizedDescription();
  return error.what();
}

AnalyticsValue limitedValue(const AnalyticsValue& value)
{
  if (const auto* text = std::get_if<std::string>(&value))
    return truncateGraphemes(*text, ServiceAnalyticsLogger::maximumTextValueLength);
  return value;
}

} // namespace

void ServiceAnalyticsLogger::setUserID(const std::string& userID)
{
  logDebug("userID set: " + userID);
  AnalyticsSDK::shared().setAnalyticsUserId(userID);
  AnalyticsSDK::shared().setCrashReporterUserId(userID);
}

void ServiceAnalyticsLogger::setUserProperty(const std::string& value, const std::string& name)
{
  AnalyticsSDK::shared().setUserProperty(truncateGraphemes(value, maximumUserPropertyValueLength),
                                         truncateGraphemes(name, maximumUserPropertyNameLength));
}

void ServiceAnalyticsLogger::logEvent(AnalyticsEvent event, const AnalyticsParameters& parameters)
{
  const std::string eventName(name(event));
  logDebug("Event " + eventName + " " + describe(parameters));
  if (parameters.size() > maximumParameterCount)
    os_log(Log::warning(), "Analytics event %{public}@ has too many parameters. Some will be lost.", eventName);
  AnalyticsSDK::shared().logEvent(truncateGraphemes(eventName, maximumNameLength), limitedParameters(parameters));
}

void ServiceAnalyticsLogger::setCrashContextString(const std::string& value, const std::string& key)
{
  AnalyticsSDK::shared().setCrashKey(key, value);
}

void ServiceAnalyticsLogger::setCrashContextBool(bool value, const std::string& key)
{
  AnalyticsSDK::shared().setCrashKey(key, value);
}

void ServiceAnalyticsLogger::logCrashMessage(CrashLogMessage message)
{
  AnalyticsSDK::shared().addBreadcrumb(std::string(name(message)));
}

void ServiceAnalyticsLogger::logCrashMessage(CrashLogMessage message, const std::string& details)
{
  AnalyticsSDK::shared().addBreadcrumbFormatted("%@ - %@", std::string(name(message)), details);
}

void ServiceAnalyticsLogger::logNonFatalException(const std::exception& error)
{
  logDebug("NonFatalException: " + descriptionOf(error));
  AnalyticsSDK::shared().recordNonFatal(platformError(error));
}

AnalyticsParameters ServiceAnalyticsLogger::limitedParameters(const AnalyticsParameters& parameters)
{
  AnalyticsParameters sent;
  for (const auto& [key, value] : parameters) {
    if (sent.size() >= maximumParameterCount)
      break;
    sent.insert_or_assign(truncateGraphemes(key, maximumNameLength), limitedValue(value));
  }
  return sent;
}

std::string ServiceAnalyticsLogger::describe(const AnalyticsParameters& parameters)
{
  if (parameters.empty())
    return "[:]";
  std::ostringstream out;
  const char* separator = "[";
  for (const auto& [key, value] : parameters) {
    out << separator << '"' << key << "\": ";
    std::visit(
        [&out](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            out << '"' << v << '"';
          else
            out << v;
        },
        value);
    separator = ", ";
  }
  out << ']';
  return out.str();
}
