#include "platform/analytics/RecordingAnalyticsSDK.h"

#include "platform/foundation/TestHooks.h"

RecordingAnalyticsSDK& RecordingAnalyticsSDK::shared()
{
  static auto& sdk = TestHooks::clearedBeforeEachTest(*new RecordingAnalyticsSDK, [](auto& s) { s.reset(); });
  return sdk;
}

void RecordingAnalyticsSDK::logEvent(const std::string& name, const AnalyticsParameters& parameters)
{
  std::lock_guard lock(mutex_);
  events_.push_back({name, parameters});
}

void RecordingAnalyticsSDK::setAnalyticsUserId(const std::string& userId)
{
  std::lock_guard lock(mutex_);
  analyticsUserId_ = userId;
}

void RecordingAnalyticsSDK::setCrashReporterUserId(const std::string& userId)
{
  std::lock_guard lock(mutex_);
  crashReporterUserId_ = userId;
}

void RecordingAnalyticsSDK::setUserProperty(const std::string& value, const std::string& name)
{
  std::lock_guard lock(mutex_);
  userProperties_[name] = value;
}

void RecordingAnalyticsSDK::setCrashKey(const std::string& key, const CrashKeyValue& value)
{
  std::lock_guard lock(mutex_);
  crashKeys_.insert_or_assign(key, value);
}

void RecordingAnalyticsSDK::addBreadcrumb(const std::string& line)
{
  std::lock_guard lock(mutex_);
  breadcrumbs_.push_back(line);
}

void RecordingAnalyticsSDK::recordNonFatal(const NSError& error)
{
  std::lock_guard lock(mutex_);
  nonFatals_.push_back(error);
}

std::vector<RecordingAnalyticsSDK::Event> RecordingAnalyticsSDK::events() const
{
  std::lock_guard lock(mutex_);
  return events_;
}

std::optional<std::string> RecordingAnalyticsSDK::analyticsUserId() const
{
  std::lock_guard lock(mutex_);
  return analyticsUserId_;
}

std::optional<std::string> RecordingAnalyticsSDK::crashReporterUserId() const
{
  std::lock_guard lock(mutex_);
  return crashReporterUserId_;
}

std::map<std::string, std::string> RecordingAnalyticsSDK::userProperties() const
{
  std::lock_guard lock(mutex_);
  return userProperties_;
}

std::map<std::string, CrashKeyValue> RecordingAnalyticsSDK::crashKeys() const
{
  std::lock_guard lock(mutex_);
  return crashKeys_;
}

std::vector<std::string> RecordingAnalyticsSDK::breadcrumbs() const
{
  std::lock_guard lock(mutex_);
  return breadcrumbs_;
}

std::vector<NSError> RecordingAnalyticsSDK::nonFatals() const
{
  std::lock_guard lock(mutex_);
  return nonFatals_;
}

void RecordingAnalyticsSDK::reset()
{
  std::lock_guard lock(mutex_);
  events_.clear();
  analyticsUserId_.reset();
  crashReporterUserId_.reset();
  userProperties_.clear();
  crashKeys_.clear();
  breadcrumbs_.clear();
  nonFatals_.clear();
}
