#pragma once

#include <string>

struct LogMessage;

// Turns one message into the line a file logger writes (without the line feed).
class LogFormatter {
public:
  virtual ~LogFormatter() = default;
  virtual std::string format(const LogMessage& message) const = 0;
};
