#include "platform/logging/OSLogType.h"

const char* name(OSLogType type)
{
  switch (type) {
  case OSLogType::default_:
    return "default";
  case OSLogType::info:
    return "info";
  case OSLogType::debug:
    return "debug";
  case OSLogType::error:
    return "error";
  case OSLogType::fault:
    break;
  }
  return "fault";
}
