#pragma once

#include "platform/analytics/AnalyticsSDK.h"

#include <memory>
#include <string>

// The application's analytics and crash record: every call is one JSON line of the file
// "analytics.jsonl", which rolls over at 1 MB keeping one older file
// ("analytics.1.jsonl"). Each line is on disk before the call returns, so that the
// crash log is there after a crash. Texts are written as the log files write them: a
// secret query item or the home folder that slipped into one is replaced. A file that
// cannot be opened is reported to the system log once, and the record keeps nothing:
// analytics never fails its caller. Any thread.
class AnalyticsRecordFile : public AnalyticsSDK {
public:
  // In <state folder>/<application id>/.
  AnalyticsRecordFile();
  explicit AnalyticsRecordFile(std::string directory);
  ~AnalyticsRecordFile() override;

  const std::string& path() const;

  void logEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void setAnalyticsUserId(const std::string& userId) override;
  void setCrashReporterUserId(const std::string& userId) override;
  void setUserProperty(const std::string& value, const std::string& name) override;
  void setCrashKey(const std::string& key, const CrashKeyValue& value) override;
  void addBreadcrumb(const std::string& line) override;
  void recordNonFatal(const NSError& error) override;

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};
