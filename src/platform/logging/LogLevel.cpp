#include "platform/logging/LogLevel.h"

const char* name(LogLevel level)
{
  switch (level) {
  case LogLevel::error:
    return "error";
  case LogLevel::warning:
    return "warning";
  case LogLevel::info:
    return "info";
  case LogLevel::debug:
    return "debug";
  case LogLevel::verbose:
    break;
  }
  return "verbose";
}
