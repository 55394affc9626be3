#pragma once

#include "platform/logging/CapturedLogLine.h"

#include <spdlog/logger.h>

#include <chrono>
#include <memory>
#include <string>

// The one road of every line to the sinks: scrubbed first, then recorded by the
// captures, then written.
namespace logcore {

struct Line {
  spdlog::level::level_enum level;
  const char* levelName;
  std::string message;
  const char* file = nullptr;
  const char* function = nullptr;
  int line = 0;
  std::chrono::system_clock::time_point time = std::chrono::system_clock::now();
};

void emit(spdlog::logger& logger, Line line);

// The system log: stderr, which a desktop session collects into the user's journal.
std::shared_ptr<spdlog::sinks::sink> systemLogSink();

// Keeps a text alive for the process, for the source locations that asynchronous
// logging reads after the call has returned.
const char* intern(const std::string& text);

void recordInCaptures(const CapturedLogLine& line);

} // namespace logcore
