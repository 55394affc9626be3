#include "platform/dependencies/IssueReporting.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(IssueReporting, AnIssueFailsTheRunningTest)
{
  EXPECT_NONFATAL_FAILURE(reportIssue("something is off", __FILE__, __LINE__), "something is off");
}

TEST(IssueReporting, ExpectedIssuesAreCapturedInOrder)
{
  auto issues = withExpectedIssues(2, [] {
    reportIssue("first", "a.cpp", 1);
    reportIssue("second", "b.cpp", 2);
  });
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].message, "first");
  EXPECT_EQ(issues[1].file, "b.cpp");
  EXPECT_EQ(issues[1].line, 2);
}

TEST(IssueReporting, AMissingOrExtraIssueIsAnIssueItself)
{
  EXPECT_NONFATAL_FAILURE(withExpectedIssues(1, [] {}), "Expected 1 issue(s), got 0");
  EXPECT_NONFATAL_FAILURE(withExpectedIssues(0, [] { reportIssue("stray", "c.cpp", 3); }),
                          "Expected 0 issue(s), got 1\n  stray");
}

TEST(IssueReporting, WithoutATestReporterIssuesAreRuntimeWarningsInTheLog)
{
  LogCapture capture;
  IssueReporter testReporter = setIssueReporter({});
  reportIssue("Unimplemented: 'Probe.call'", "Probe.cpp", 12);
  setIssueReporter(testReporter);

  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].logger, "org.lexishelf.reader.warning");
  EXPECT_EQ(lines[0].level, "default");
  EXPECT_EQ(lines[0].message, "runtime warning: Unimplemented: 'Probe.call' (Probe.cpp:12)");
}

} // namespace
