#include "platform/dependencies/IssueReporting.h"

#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <mutex>
#include <utility>

namespace {

std::mutex reporterMutex;

IssueReporter& installedReporter()
{
  static IssueReporter reporter;
  return reporter;
}

thread_local std::vector<Issue>* capturedIssues = nullptr;

void logRuntimeWarning(const Issue& issue)
{
  os_log(OSLogType::default_, Log::warning(), "runtime warning: %s (%s:%d)", issue.message,
         issue.file, issue.line);
}

std::string describe(const std::vector<Issue>& issues)
{
  std::string text;
  for (const auto& issue : issues)
    text += "\n  " + issue.message;
  return text;
}

class Capture {
public:
  Capture() : previous_(capturedIssues) { capturedIssues = &issues_; }
  ~Capture() { capturedIssues = previous_; }
  std::vector<Issue>& issues() { return issues_; }

private:
  std::vector<Issue> issues_;
  std::vector<Issue>* previous_;
};

} // namespace

void reportIssue(const std::string& message, const char* file, int line)
{
  Issue issue{message, file ? file : "", line};
  if (capturedIssues) {
    capturedIssues->push_back(std::move(issue));
    return;
  }
  IssueReporter reporter;
  {
    std::lock_guard lock(reporterMutex);
    reporter = installedReporter();
  }
  if (reporter)
    reporter(issue);
  else
    logRuntimeWarning(issue);
}

IssueReporter setIssueReporter(IssueReporter reporter)
{
  std::lock_guard lock(reporterMutex);
  return std::exchange(installedReporter(), std::move(reporter));
}

std::vector<Issue> withExpectedIssues(int count, const std::function<void()>& operation)
{
  std::vector<Issue> issues;
  {
    Capture capture;
    operation();
    issues = std::move(capture.issues());
  }
  if (static_cast<int>(issues.size()) != count)
    reportIssue("Expected " + std::to_string(count) + " issue(s), got " +
                    std::to_string(issues.size()) + describe(issues),
                __FILE__, __LINE__);
  return issues;
}
