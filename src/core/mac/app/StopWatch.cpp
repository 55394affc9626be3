#include "core/mac/app/StopWatch.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <utility>

StopWatch::StopWatch(std::string actionBeingTimed)
    : actionBeingTimed_(std::move(actionBeingTimed)), startTime_(MainScheduler::main().now()), lapTime_(startTime_)
{
}

double StopWatch::lap(const std::string& note)
{
  assertMainThread("StopWatch.lap");
  const double now = MainScheduler::main().now();
  ++timesShown_;
  const std::string what = note.empty() ? actionBeingTimed_ : actionBeingTimed_ + " " + note;
  os_log(OSLogType::debug, Log::general(), "%@ #%d: %.3f s, %.3f s in all", what, timesShown_, now - lapTime_,
         now - startTime_);
  lapTime_ = now;
  return now - startTime_;
}
