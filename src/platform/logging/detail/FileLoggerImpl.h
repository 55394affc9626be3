#pragma once

#include "platform/logging/FileLogger.h"
#include "platform/logging/LogFormatter.h"

#include <spdlog/sinks/sink.h>

#include <mutex>

struct FileLogger::Impl {
  std::string directory;
  int maximumFiles = 2;
  std::shared_ptr<const LogFormatter> formatter;
  std::shared_ptr<spdlog::sinks::sink> sink;
  std::mutex mutex;

  // Opens today's file on first use.
  std::shared_ptr<spdlog::sinks::sink> openSink();
  void applyFormatter();
};
