#pragma once

#include <functional>
#include <string>
#include <vector>

struct Issue {
  std::string message;
  std::string file;
  int line = 0;
};

using IssueReporter = std::function<void(const Issue& issue)>;

// Sends an issue to the installed reporter: under the test runner it fails the
// running test; elsewhere it is a "runtime warning" line on Log.warning. Never stops
// the program. Safe from any thread.
void reportIssue(const std::string& message, const char* file, int line);

// The test support installs a reporter that fails the running test; an empty
// reporter goes back to the log. Returns the reporter it replaces.
IssueReporter setIssueReporter(IssueReporter reporter);

// Runs `operation` and captures the issues it reports on this thread instead of
// sending them on. When their number is not `count`, that mismatch is reported as an
// issue of its own. Returns the captured issues.
std::vector<Issue> withExpectedIssues(int count, const std::function<void()>& operation);
