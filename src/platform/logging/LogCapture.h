#pragma once

#include "platform/logging/CapturedLogLine.h"

#include <memory>
#include <vector>

// A capturing sink for tests: while it lives it records every line written to the
// system log and to the logging framework, from any thread.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedLogLine> lines() const;

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
};
