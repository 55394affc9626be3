#pragma once

#include "platform/logging/LogFormatter.h"
#include "platform/logging/LogLevel.h"

// The line of the rolling log file:
//   2024-05-01 09:30:00 +0000 [Debug  ] WindowController.cpp:764 initLogger()  abc
// a UTC timestamp, the level's seven-character label, the source file's name, the line,
// the function and, after two blanks, the message. It never drops a message.
class MyCustomFormatter : public LogFormatter {
public:
  std::string format(const LogMessage& message) const override;

  // "Error  ", "Warning", "Info   ", "Debug  " or "Verbose".
  static const char* label(LogLevel level);
};
