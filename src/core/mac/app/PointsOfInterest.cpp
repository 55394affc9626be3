#include "core/mac/app/PointsOfInterest.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <string>
#include <utility>

namespace {

std::uint64_t nextSignpostID()
{
  static std::uint64_t last = 0;
  return ++last;
}

} // namespace

PointsOfInterest::PointsOfInterest(std::string methodName)
    : methodName_(std::move(methodName)), signpostID_(nextSignpostID()), startTime_(MainScheduler::main().now())
{
  assertMainThread("PointsOfInterest");
  os_log(OSLogType::debug, Log::pointsOfInterest(), "begin %@ #%@", methodName_, std::to_string(signpostID_));
}

PointsOfInterest::~PointsOfInterest() { end(); }

void PointsOfInterest::end()
{
  if (!std::exchange(running_, false))
    return;
  os_log(OSLogType::debug, Log::pointsOfInterest(), "end %@ #%@: %.3f s", methodName_, std::to_string(signpostID_),
         MainScheduler::main().now() - startTime_);
}
