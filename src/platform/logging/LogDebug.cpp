#include "platform/logging/LogDebug.h"

#include "platform/logging/LogMessage.h"
#include "platform/logging/Logging.h"

void logDebugAt(const std::string& message, const char* file, const char* function, int line)
{
  LogMessage entry;
  entry.level = LogLevel::debug;
  entry.message = message;
  entry.file = file ? file : "";
  entry.function = std::string(function ? function : "") + "()";
  entry.line = line;
  Logging::log(entry);
  Logging::addBreadcrumb(breadcrumbLine(entry.file, line, entry.function, message));
}

std::string breadcrumbLine(const std::string& file, int line, const std::string& function,
                           const std::string& message)
{
  const auto slash = file.rfind('/');
  const std::string fileName = slash == std::string::npos ? file : file.substr(slash + 1);
  return fileName + ":" + std::to_string(line) + " " + function + " " + message;
}
