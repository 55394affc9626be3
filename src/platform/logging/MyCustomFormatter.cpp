#include "platform/logging/MyCustomFormatter.h"

#include "platform/logging/LogMessage.h"

#include <ctime>

namespace {

std::string utcTimestamp(std::chrono::system_clock::time_point time)
{
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
  return text;
}

std::string fileName(const std::string& path)
{
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

const char* MyCustomFormatter::label(LogLevel level)
{
  switch (level) {
  case LogLevel::error:
    return "Error  ";
  case LogLevel::warning:
    return "Warning";
  case LogLevel::info:
    return "Info   ";
  case LogLevel::debug:
    return "Debug  ";
  case LogLevel::verbose:
    break;
  }
  return "Verbose";
}

std::string MyCustomFormatter::format(const LogMessage& message) const
{
  return utcTimestamp(message.timestamp) + " [" + label(message.level) + "] " + fileName(message.file) + ":" +
         std::to_string(message.line) + " " + message.function + "  " + message.message;
}
