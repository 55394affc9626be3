#include "platform/foundation/Date.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(Date, ArithmeticAndComparison)
{
  const Date start(1000);
  const Date later = start + 48 * 3600;
  EXPECT_DOUBLE_EQ(later.timeIntervalSince(start), 172800);
  EXPECT_DOUBLE_EQ((later - 0.5).timeIntervalSince1970(), 173799.5);
  EXPECT_LT(start, later);
  EXPECT_EQ(start.addingTimeInterval(1), Date(1001));
  Date moving = start;
  moving += 10;
  moving -= 4;
  EXPECT_EQ(moving, Date(1006));
}

TEST(Date, NowIsTheWallClock)
{
  const double system =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(Date::now().timeIntervalSince1970(), system, 60);
}

TEST(Date, WritesISO8601InUTC)
{
  EXPECT_EQ(Date(0).iso8601String(), "1970-01-01T00:00:00Z");
  EXPECT_EQ(Date(1714566896.25).iso8601String(), "2024-05-01T12:34:56Z");
  EXPECT_EQ(Date(1714566896.25).iso8601String(true), "2024-05-01T12:34:56.250Z");
  EXPECT_EQ(Date(1714566896.9996).iso8601String(true), "2024-05-01T12:34:57.000Z");
  EXPECT_EQ(Date(-1).iso8601String(), "1969-12-31T23:59:59Z");
  EXPECT_EQ(Date(951782400).iso8601String(), "2000-02-29T00:00:00Z");
}

TEST(Date, ReadsISO8601WithZones)
{
  const std::pair<const char*, double> good[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2024-05-01T12:34:56Z", 1714566896},
      {"2024-05-01T12:34:56.5Z", 1714566896.5},
      {"2024-05-01T14:34:56+02:00", 1714566896},
      {"2024-05-01T07:04:56-0530", 1714566896},
      {"2000-02-29T00:00:00Z", 951782400},
  };
  for (const auto& [text, seconds] : good) {
    const auto date = Date::fromISO8601(text);
    ASSERT_TRUE(date) << text;
    EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), seconds) << text;
  }
  for (const char* bad : {"", "2024-05-01", "2024-05-01T12:34:56", "2024-13-01T00:00:00Z",
                          "2023-02-29T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T12:60:00Z",
                          "2024-05-01 12:34:56Z", "2024-05-01T12:34:56.Z", "2024-05-01T12:34:56+2:00",
                          "2024-05-01T12:34:56Zjunk", "+024-05-01T12:34:56Z", "2024-05-01T12:34:56+24:00"})
    EXPECT_FALSE(Date::fromISO8601(bad)) << bad;
}

TEST(Date, ISO8601RoundTrips)
{
  const Date date(1714566896.125);
  EXPECT_EQ(Date::fromISO8601(date.iso8601String(true)), date);
}

} // namespace
