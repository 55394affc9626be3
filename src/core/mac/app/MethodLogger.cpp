#include "core/mac/app/MethodLogger.h"

#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <utility>

MethodLogger::MethodLogger(std::string methodName) : methodName_(std::move(methodName)), stopWatch_(methodName_)
{
  os_log(OSLogType::debug, Log::general(), "%@ - starting", methodName_);
}

MethodLogger::~MethodLogger() { stopWatch_.lap("- done"); }
