#pragma once

#include "platform/logging/LogLevel.h"

#include <chrono>
#include <string>

// One message of the logging framework, as its formatters see it.
struct LogMessage {
  LogLevel level = LogLevel::debug;
  std::string message;
  std::string file;
  std::string function;
  int line = 0;
  std::chrono::system_clock::time_point timestamp = std::chrono::system_clock::now();
};
