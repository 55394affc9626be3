#include "core/shared/dependencies/DateClient.h"

#include "platform/dependencies/Dependency.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/dependencies/WithDependencies.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct ClockReader {
  DEPENDENCY(DateClient, date);
};

TEST(DateClient, TestValueReadsTheRealClock)
{
  const Date before = Date::now();
  const Date read = ClockReader().date().now();
  const Date after = Date::now();
  EXPECT_LE(before, read);
  EXPECT_LE(read, after);
}

TEST(DateClient, NowMayBeReadFromAnotherThread)
{
  const DateClient& client = date(DependencyValues());
  Date read;
  std::thread([&] { read = client.now(); }).join();
  EXPECT_GT(read.timeIntervalSince1970(), 1.0e9);
}

TEST(DateClient, AnOverrideFixesTheDate)
{
  const Date fixed(1'700'000'000);
  auto reader = withDependencies([&](DependencyValues& values) { setDate(values, {.now = [fixed] { return fixed; }}); },
                                 [] { return ClockReader(); });
  EXPECT_EQ(reader.date().now(), fixed);
}

TEST(DateClient, DefaultEndpointReports)
{
  DateClient client;
  auto issues = withExpectedIssues(1, [&] { client.now(); });
  EXPECT_EQ(issues.at(0).message, "Unimplemented: 'DateClient.now'");
  EXPECT_NE(issues[0].file.find("DateClient.h"), std::string::npos);
}

} // namespace
