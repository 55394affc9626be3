#pragma once

#include "platform/foundation/DispatchSourceMemoryPressure.h"

// The memory-pressure source under test: events come only from send(). Every source
// made during a test hears it; the list starts empty in each test.
class FakeMemoryPressureSource : public DispatchSourceMemoryPressure {
public:
  static std::shared_ptr<FakeMemoryPressureSource> make(MemoryPressureEvent eventMask);

  // Reports the levels to every live source, each receiving those in its mask. The
  // handlers run on the next turn of the main queue.
  static void send(MemoryPressureEvent events);

private:
  using DispatchSourceMemoryPressure::DispatchSourceMemoryPressure;
};
