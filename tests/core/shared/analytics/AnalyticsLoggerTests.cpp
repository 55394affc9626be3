#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "core/shared/analytics/AppAnalytics.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"

#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/NSError.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes each call it receives as one line.
class RecordingLogger : public AnalyticsLoggerType {
public:
  void setUserID(const std::string& userID) override { calls.push_back("setUserID " + userID); }
  void setUserProperty(const std::string& value, const std::string& name) override
  {
    calls.push_back("setUserProperty " + value + " for " + name);
  }
  void logEvent(AnalyticsEvent event, const AnalyticsParameters& parameters) override
  {
    std::ostringstream line;
    line << "logEvent " << name(event);
    for (const auto& [key, value] : parameters)
      std::visit([&](const auto& v) { line << ' ' << key << '=' << v; }, value);
    calls.push_back(line.str());
  }
  void setCrashContextString(const std::string& value, const std::string& key) override
  {
    calls.push_back("setCrashContextString " + value + " for " + key);
  }
  void setCrashContextBool(bool value, const std::string& key) override
  {
    calls.push_back(std::string("setCrashContextBool ") + (value ? "true" : "false") + " for " + key);
  }
  void logCrashMessage(CrashLogMessage message) override
  {
    calls.push_back("logCrashMessage " + std::string(name(message)));
  }
  void logCrashMessage(CrashLogMessage message, const std::string& details) override
  {
    calls.push_back("logCrashMessage " + std::string(name(message)) + " with " + details);
  }
  void logNonFatalException(const std::exception& error) override
  {
    calls.push_back(std::string("logNonFatalException ") + error.what());
  }

  std::vector<std::string> calls;
};

struct Loggable : AnalyticsLoggable {};

struct Door {
  const char* name;
  std::function<void()> call;
  std::string reaches;
};

std::vector<Door> doors()
{
  static const Loggable loggable;
  static AppAnalytics sink;
  const auto client = analytics(DependencyValues());
  return {
      {"AnalyticsLoggable.setUserID", [] { loggable.setUserID("g-1"); }, "setUserID g-1"},
      {"AnalyticsLoggable.setUserProperty", [] { loggable.setUserProperty("blue", "theme"); },
       "setUserProperty blue for theme"},
      {"AnalyticsLoggable.logEvent", [] { loggable.logEvent(AnalyticsEvent::book_info, {{"zpid", "978-1"}}); },
       "logEvent book_info zpid=978-1"},
      {"AnalyticsLoggable.logEvent without parameters", [] { loggable.logEvent(AnalyticsEvent::toc_show); },
       "logEvent toc_show"},
      {"AnalyticsLoggable.setCrashContextString", [] { loggable.setCrashContextString("3.0", "version"); },
       "setCrashContextString 3.0 for version"},
      {"AnalyticsLoggable.setCrashContextBool", [] { loggable.setCrashContextBool(true, "signed_in"); },
       "setCrashContextBool true for signed_in"},
      {"AnalyticsLoggable.logCrashMessage", [] { loggable.logCrashMessage(CrashLogMessage::app_did_become_active); },
       "logCrashMessage app_did_become_active"},
      {"AnalyticsLoggable.logCrashMessage with details",
       [] { loggable.logCrashMessage(CrashLogMessage::reader_present_toolbars, "tab 2"); },
       "logCrashMessage reader_present_toolbars with tab 2"},
      {"AnalyticsLoggable.logNonFatalException", [] { loggable.logNonFatalException(NSError("D", 1, "failed")); },
       "logNonFatalException failed"},
      {"AnalyticsClient.log", [client] { client.log(AnalyticsEvent::tts_speed, {{"selected_speed", 1.5}}); },
       "logEvent tts_speed selected_speed=1.5"},
      {"AnalyticsClient.logNonFatalException", [client] { client.logNonFatalException(NSError("D", 2, "lost")); },
       "logNonFatalException lost"},
      {"AnalyticsClient.setUser", [client] { client.setUser("g-2"); }, "setUserID g-2"},
      {"AppAnalytics.logLexivaneEvent",
       [] { sink.logLexivaneEvent("note_make", {{"zpid", "978-1"}, {"sync_id", "12"}}); },
       "logEvent note_make sync_id=12 zpid=978-1"},
      {"AppAnalytics.setLexivaneCrashContextString", [] { sink.setLexivaneCrashContextString("version", "3.0"); },
       "setCrashContextString 3.0 for version"},
      {"AppAnalytics.setLexivaneCrashContextBool", [] { sink.setLexivaneCrashContextBool("signed_in", false); },
       "setCrashContextBool false for signed_in"},
  };
}

TEST(AnalyticsDoors, DoNothingBeforeABackEndIsInstalled)
{
  LogCapture capture;
  withExpectedIssues(0, [] {
    for (const auto& door : doors())
      door.call();
  });
  EXPECT_EQ(AnalyticsLogger::shared().activeLogger(), nullptr);
  EXPECT_TRUE(RecordingAnalyticsSDK::shared().events().empty());
  EXPECT_TRUE(RecordingAnalyticsSDK::shared().breadcrumbs().empty());
  EXPECT_TRUE(capture.lines().empty());
}

TEST(AnalyticsDoors, EachReachesItsOperationOfTheActiveBackEnd)
{
  auto logger = std::make_shared<RecordingLogger>();
  AnalyticsLogger::setActiveLogger(logger);
  for (const auto& door : doors()) {
    logger->calls.clear();
    door.call();
    EXPECT_EQ(logger->calls, std::vector<std::string>{door.reaches}) << door.name;
  }
}

TEST(AnalyticsLogger, TheFirstBackEndStays)
{
  auto first = std::make_shared<RecordingLogger>();
  auto second = std::make_shared<RecordingLogger>();
  AnalyticsLogger::setActiveLogger(first);
  AnalyticsLogger::setActiveLogger(second);
  Loggable().logEvent(AnalyticsEvent::app_version);
  EXPECT_EQ(first->calls.size(), 1u);
  EXPECT_TRUE(second->calls.empty());
}

TEST(AppAnalytics, DropsAnEventWhoseNameIsNotInTheCatalogue)
{
  auto logger = std::make_shared<RecordingLogger>();
  AnalyticsLogger::setActiveLogger(logger);
  LogCapture capture;
  AppAnalytics().logLexivaneEvent("Note_Make", {{"zpid", "978-1"}});
  EXPECT_TRUE(logger->calls.empty());
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].logger.ends_with(".error"));
  EXPECT_EQ(lines[0].level, "error");
  EXPECT_EQ(lines[0].message, "Unknown analytics event: Note_Make");
}

} // namespace
