#include "platform/lexivane/base/LexivaneLog.h"

#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

const OSLog& lexivaneLog()
{
  static const OSLog log(Log::subsystem(), "lexivane");
  return log;
}
