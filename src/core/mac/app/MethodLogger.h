#pragma once

#include "core/mac/app/StopWatch.h"

#include <string>

// Logs a method's start when made and its end, with the time it took, when it goes:
// one on the stack of the method it times. Main thread.
class MethodLogger {
public:
  explicit MethodLogger(std::string methodName);
  ~MethodLogger();
  MethodLogger(const MethodLogger&) = delete;
  MethodLogger& operator=(const MethodLogger&) = delete;

  const std::string& methodName() const { return methodName_; }
  const StopWatch& stopWatch() const { return stopWatch_; }

private:
  const std::string methodName_;
  StopWatch stopWatch_;
};
