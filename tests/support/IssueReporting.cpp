// Under the test runner an issue (an unimplemented endpoint, a callback nobody
// assigned) fails the running test at the place the issue names.
#include "platform/dependencies/IssueReporting.h"

#include <gtest/gtest.h>

namespace {

const bool installed = [] {
  setIssueReporter([](const Issue& issue) { ADD_FAILURE_AT(issue.file.c_str(), issue.line) << issue.message; });
  return true;
}();

} // namespace
