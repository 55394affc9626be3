#include "platform/logging/Log.h"
#include "platform/logging/LogCapture.h"
#include "platform/logging/OSLog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(OSLog, HandlesAreNamedBySubsystemAndCategory)
{
  const std::pair<const OSLog*, const char*> handles[] = {
      {&Log::general(), "general"}, {&Log::preservation(), "preservation"}, {&Log::restoration(), "restoration"},
      {&Log::warning(), "warning"}, {&Log::error(), "error"}};
  for (auto [log, category] : handles) {
    LogCapture capture;
    os_log(OSLogType::info, *log, "hello");
    EXPECT_EQ(log->subsystem(), "org.lexishelf.reader");
    EXPECT_EQ(log->category(), category);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].logger, std::string("org.lexishelf.reader.") + category);
  }
}

TEST(OSLog, SubstitutesTheFormatInOrderWithTheType)
{
  LogCapture capture;
  os_log(Log::general(), "%s unable to get Lexivane locations", "LocationsClient");
  os_log(OSLogType::error, Log::error(), "error adding deck: %{public}@", std::string("disk full"));
  os_log(OSLogType::debug, Log::general(), "%d of %ld at %.1f%%", 3, 12L, 1.5);
  os_log(OSLogType::fault, Log::general(), "%@ window opened");
  const std::pair<const char*, const char*> expected[] = {
      {"default", "LocationsClient unable to get Lexivane locations"},
      {"error", "error adding deck: disk full"},
      {"debug", "3 of 12 at 1.5%"},
      {"fault", "%@ window opened"},
  };
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].level, expected[i].first);
    EXPECT_EQ(lines[i].message, expected[i].second);
  }
}

TEST(OSLog, WritesTruthValuesAndAcceptsEveryPrivacyMarker)
{
  LogCapture capture;
  os_log(OSLogType::info, Log::general(), "Explore flag set to %{bool}d", true);
  os_log(OSLogType::error, Log::general(), "%{sensitive}s unable to fetch explore flag - %s", "UserViewModel",
         std::string("The network connection was lost."));
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].message, "Explore flag set to true");
  EXPECT_EQ(lines[0].level, "info");
  EXPECT_EQ(lines[1].message, "UserViewModel unable to fetch explore flag - The network connection was lost.");
  EXPECT_EQ(lines[1].level, "error");
}

TEST(OSLog, ScrubsSubstitutedValues)
{
  LogCapture capture;
  const std::string home = std::getenv("HOME");
  os_log(Log::general(), "opening %@ from %@", "https://a.org/cb?code=secret", home + "/Books/a.epub");
  EXPECT_EQ(capture.lines().at(0).message, "opening https://a.org/cb?code=REDACTED from /home/USER/Books/a.epub");
}

} // namespace
