#pragma once

#include "platform/foundation/Task.h"

#include <string>
#include <vector>

// Runs another program with an argument list: each element is one argument exactly as
// given, and no shell ever reads it, so quotes, ';' or "$(...)" in an argument stay
// plain text.
namespace ProcessRunner {

struct Result {
  // -1 when the program could not be started, was killed or timed out.
  int exitStatus = -1;
  // Standard output and standard error together, in the order written.
  std::string output;
  bool timedOut = false;
  bool started = false;
};

// Blocks until the program ends or `timeout` seconds have passed (then it is killed).
// For worker threads; the main thread uses runAsync.
Result run(const std::string& program, const std::vector<std::string>& arguments, double timeout);

// run() on a worker; the awaiting task resumes on the main queue.
Task<Result> runAsync(std::string program, std::vector<std::string> arguments, double timeout);

} // namespace ProcessRunner

// /usr/bin/env with exactly these arguments; its output decoded as UTF-8 (empty when
// it is not valid UTF-8). Blocks until the command has closed its output.
std::string runEnvCommand(const std::vector<std::string>& arguments);
