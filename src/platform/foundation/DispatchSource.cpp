#include "platform/foundation/DispatchSource.h"

#include "platform/foundation/FakeMemoryPressureSource.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/detail/MemoryPressureReading.h"

using MemoryPressureEvent = DispatchSource::MemoryPressureEvent;

std::shared_ptr<DispatchSourceMemoryPressure> DispatchSource::makeMemoryPressureSource(MemoryPressureEvent eventMask,
                                                                                       DispatchQueue&)
{
  assertMainThread("DispatchSource::makeMemoryPressureSource");
  if (runContext() == RunContext::test)
    return FakeMemoryPressureSource::make(eventMask);
  return MemoryPressureReading::makePollingSource(eventMask, "/proc/pressure/memory", "/proc/meminfo");
}
