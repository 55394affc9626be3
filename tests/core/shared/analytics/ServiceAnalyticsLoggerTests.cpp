#include "core/shared/analytics/ServiceAnalyticsLogger.h"

#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/foundation/NSError.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

RecordingAnalyticsSDK& sdk() { return RecordingAnalyticsSDK::shared(); }

std::string times(int count, const std::string& text)
{
  std::string out;
  for (int i = 0; i < count; ++i)
    out += text;
  return out;
}

// The parameters the service received for the one event logged.
AnalyticsParameters sent(const AnalyticsParameters& given)
{
  ServiceAnalyticsLogger().logEvent(AnalyticsEvent::search_perform, given);
  const auto events = sdk().events();
  EXPECT_EQ(events.size(), 1u);
  return events.empty() ? AnalyticsParameters() : events.back().parameters;
}

AnalyticsParameters numbered(int count)
{
  AnalyticsParameters parameters;
  for (int i = 0; i < count; ++i)
    parameters.emplace("key" + std::string(i < 10 ? "0" : "") + std::to_string(i), std::int64_t{i});
  return parameters;
}

std::vector<CapturedLogLine> warnings(const LogCapture& capture)
{
  std::vector<CapturedLogLine> found;
  for (const auto& line : capture.lines())
    if (line.logger.ends_with(".warning"))
      found.push_back(line);
  return found;
}

TEST(ServiceAnalyticsLogger, SendsAtMostTwentyFiveParametersAndWarnsOfTheRest)
{
  {
    LogCapture capture;
    EXPECT_EQ(sent(numbered(25)), numbered(25));
    EXPECT_TRUE(warnings(capture).empty());
  }
  sdk().reset();
  LogCapture capture;
  const auto parameters = sent(numbered(26));
  EXPECT_EQ(parameters.size(), 25u);
  EXPECT_FALSE(parameters.contains("key25")) << "the map's order decides";
  const auto lines = warnings(capture);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, "default");
  EXPECT_EQ(lines[0].message, "Analytics event search_perform has too many parameters. Some will be lost.");
}

TEST(ServiceAnalyticsLogger, CutsKeysAndTextValuesOnWholeCharacters)
{
  const std::string key40 = times(40, "k");
  const std::string thumbsUp = "\U0001F44D\U0001F3FD";                     // two code points, one character
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // five code points
  struct Case {
    const char* what;
    AnalyticsParameters given;
    AnalyticsParameters expected;
  };
  const Case cases[] = {
      {"a key of 41 characters", {{key40 + "x", "v"}}, {{key40, "v"}}},
      {"keys equal in their first 40", {{key40 + "a", "first"}, {key40 + "b", "second"}}, {{key40, "second"}}},
      {"a key of accented letters", {{times(41, "é"), "v"}}, {{times(40, "é"), "v"}}},
      {"text of 100 characters", {{"t", times(100, "a")}}, {{"t", times(100, "a")}}},
      {"text of 101 characters", {{"t", times(101, "a")}}, {{"t", times(100, "a")}}},
      {"a two-byte 100th character", {{"t", times(99, "a") + "éb"}}, {{"t", times(99, "a") + "é"}}},
      {"a modified emoji as 100th character",
       {{"t", times(99, "a") + thumbsUp + "b"}},
       {{"t", times(99, "a") + thumbsUp}}},
      {"a joined emoji as 100th character",
       {{"t", times(99, "a") + family + family}},
       {{"t", times(99, "a") + family}}},
      {"a combining accent after the 100th letter",
       {{"t", times(100, "e") + "\u0301x"}},
       {{"t", times(99, "e") + "e\u0301"}}},
      {"numbers of any size",
       {{"n", std::int64_t{1} << 62}, {"x", 1.0e300}},
       {{"n", std::int64_t{1} << 62}, {"x", 1.0e300}}},
      {"no parameters", {}, {}},
  };
  for (const auto& c : cases) {
    sdk().reset();
    EXPECT_EQ(sent(c.given), c.expected) << c.what;
  }
}

TEST(ServiceAnalyticsLogger, EventNameIsTheCatalogueNameWhole)
{
  LogCapture capture;
  ServiceAnalyticsLogger().logEvent(AnalyticsEvent::firestore_insufficient_permissions_error,
                                    {{"zpid", "978-1"}, {"length", std::int64_t{3}}, {"note", times(120, "n")}});
  ASSERT_EQ(sdk().events().size(), 1u);
  EXPECT_EQ(sdk().events()[0].name, "firestore_insufficient_permissions_error");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].message, "Event firestore_insufficient_permissions_error [\"length\": 3, \"note\": \"" +
                                            times(120, "n") + "\", \"zpid\": \"978-1\"]")
      << "the debug line shows the parameters as given";
  EXPECT_EQ(capture.lines()[0].function, "logEvent()");
}

// Checks, when the SDK receives the user id, that the debug line is already written.
class OrderCheckingSDK : public RecordingAnalyticsSDK {
public:
  explicit OrderCheckingSDK(const LogCapture& capture) : capture_(capture) {}
  void setAnalyticsUserId(const std::string& userId) override
  {
    debugLineFirst = !capture_.lines().empty() && capture_.lines().back().message == "userID set: " + userId;
    RecordingAnalyticsSDK::setAnalyticsUserId(userId);
  }
  bool debugLineFirst = false;

private:
  const LogCapture& capture_;
};

TEST(ServiceAnalyticsLogger, UserIdGoesToAnalyticsAndCrashReportingAfterItsDebugLine)
{
  LogCapture capture;
  auto checking = std::make_shared<OrderCheckingSDK>(capture);
  AnalyticsSDK::setShared(checking);
  ServiceAnalyticsLogger().setUserID("g-robin");
  EXPECT_TRUE(checking->debugLineFirst);
  EXPECT_EQ(checking->analyticsUserId(), "g-robin");
  EXPECT_EQ(checking->crashReporterUserId(), "g-robin");
}

TEST(ServiceAnalyticsLogger, UserPropertiesAndCrashContext)
{
  ServiceAnalyticsLogger logger;
  logger.setUserProperty(times(40, "v"), times(30, "n"));
  logger.setUserProperty("short", "brand");
  EXPECT_EQ(sdk().userProperties(),
            (std::map<std::string, std::string>{{times(24, "n"), times(36, "v")}, {"brand", "short"}}));

  logger.setCrashContextBool(true, "signed_in");
  logger.setCrashContextString(times(300, "x"), "lexivane_version");
  const auto keys = sdk().crashKeys();
  EXPECT_EQ(keys.at("signed_in"), CrashKeyValue(true)) << "a Boolean, not a text";
  EXPECT_EQ(keys.at("lexivane_version"), CrashKeyValue(times(300, "x"))) << "uncut";
}

TEST(ServiceAnalyticsLogger, CrashLogLinesAndNonFatalErrors)
{
  LogCapture capture;
  ServiceAnalyticsLogger logger;
  logger.logCrashMessage(CrashLogMessage::reader_prepare_for_popover_presentation_content_controls_tooltip);
  logger.logCrashMessage(CrashLogMessage::firestore_write_batch_failure, "3 of 5 written, 50%");
  EXPECT_EQ(sdk().breadcrumbs(),
            (std::vector<std::string>{"reader_prepare_for_popover_presentation_content_controls_tooltip",
                                      "firestore_write_batch_failure - 3 of 5 written, 50%"}));
  EXPECT_TRUE(capture.lines().empty()) << "breadcrumbs are no debug lines";

  logger.logNonFatalException(NSError(NSURLErrorDomain, NSURLErrorTimedOut, "The request timed out."));
  logger.logNonFatalException(LexivaneError::notFound("No such book"));
  const auto errors = sdk().nonFatals();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], NSError(NSURLErrorDomain, NSURLErrorTimedOut, ""));
  EXPECT_EQ(errors[0].localizedDescription(), "The request timed out.");
  EXPECT_EQ(errors[1].domain(), "LexivaneError");
  EXPECT_EQ(errors[1].localizedDescription(), LexivaneError::notFound("No such book").what());
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].message, "NonFatalException: The request timed out.");
}

} // namespace
