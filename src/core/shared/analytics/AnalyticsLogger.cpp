#include "core/shared/analytics/AnalyticsLogger.h"

#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

AnalyticsLogger& AnalyticsLogger::shared()
{
  // Made once, thread-safely; every test starts without a back-end.
  static auto& logger = TestHooks::clearedBeforeEachTest(*new AnalyticsLogger);
  return logger;
}

void AnalyticsLogger::setActiveLogger(std::shared_ptr<AnalyticsLoggerType> logger)
{
  assertMainThread("AnalyticsLogger.setActiveLogger");
  auto& holder = shared();
  if (!holder.activeLogger_)
    holder.activeLogger_ = std::move(logger);
}
