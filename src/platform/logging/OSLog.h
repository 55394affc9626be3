#pragma once

#include "platform/foundation/StringFormat.h"
#include "platform/logging/OSLogType.h"

#include <memory>
#include <string>

// A system-log handle of one subsystem and category. Handles with the same names
// share one logger, named "<subsystem>.<category>". Usable from any thread.
class OSLog {
public:
  OSLog(std::string subsystem, std::string category);

  const std::string& subsystem() const;
  const std::string& category() const;

  // Writes an already formatted message.
  void write(OSLogType type, const std::string& message) const;

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
};

// The platform's C-style call: the format string is kept verbatim in the source and
// its placeholders are substituted in order (String::format).
template <class... Args>
void os_log(OSLogType type, const OSLog& log, const char* format, const Args&... args)
{
  log.write(type, String::format(format, args...));
}

template <class... Args>
void os_log(const OSLog& log, const char* format, const Args&... args)
{
  os_log(OSLogType::default_, log, format, args...);
}
