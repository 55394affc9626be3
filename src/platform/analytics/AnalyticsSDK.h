#pragma once

#include "platform/analytics/AnalyticsParameters.h"
#include "platform/foundation/StringFormat.h"

#include <memory>
#include <string>

class NSError;

// The usage-analytics and crash-reporting service. There is no such service here: the
// application's record is kept on the device (AnalyticsRecordFile) and nothing is sent
// anywhere. The limits of the service (names, keys and values) are the caller's to
// apply; the SDK records what it is given.
class AnalyticsSDK {
public:
  // The application's record file in the state folder; under test the
  // RecordingAnalyticsSDK, or what setShared() installed.
  static AnalyticsSDK& shared();
  // Replaces the shared SDK until the next test starts (tests only).
  static void setShared(std::shared_ptr<AnalyticsSDK> sdk);

  // Starts crash reporting: from now on every logDebug line is also a line of the crash
  // reporter's log.
  static void configure();
  // Whether the run before this one ended without markCleanExit(): configure() leaves a
  // marker in the state folder that only a clean exit removes. False before configure().
  static bool didCrashOnPreviousRun();
  // The application's clean termination path removes the marker.
  static void markCleanExit();

  virtual ~AnalyticsSDK();

  virtual void logEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
  virtual void setAnalyticsUserId(const std::string& userId) = 0;
  virtual void setCrashReporterUserId(const std::string& userId) = 0;
  virtual void setUserProperty(const std::string& value, const std::string& name) = 0;
  virtual void setCrashKey(const std::string& key, const CrashKeyValue& value) = 0;
  // A line of the crash reporter's log; any thread.
  virtual void addBreadcrumb(const std::string& line) = 0;
  virtual void recordNonFatal(const NSError& error) = 0;

  // The crash reporter's formatted form ("%@ - %@" and the like).
  template <class... Arguments>
  void addBreadcrumbFormatted(std::string_view format, const Arguments&... arguments)
  {
    addBreadcrumb(String::format(format, arguments...));
  }
};
