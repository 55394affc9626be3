#pragma once

#include <string>

// One line as it reached the sinks, after scrubbing. `logger` is the system log's
// "<subsystem>.<category>" or "shared" for the logging framework; `level` is the
// type's or level's name ("default", "error", "debug", ...).
struct CapturedLogLine {
  std::string logger;
  std::string level;
  std::string message;
  std::string file;
  std::string function;
  int line = 0;
};
