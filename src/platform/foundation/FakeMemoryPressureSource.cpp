#include "platform/foundation/FakeMemoryPressureSource.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <vector>

namespace {

std::vector<std::weak_ptr<FakeMemoryPressureSource>>& fakeSources()
{
  static std::vector<std::weak_ptr<FakeMemoryPressureSource>> storage;
  static auto& sources = TestHooks::clearedBeforeEachTest(storage);
  return sources;
}

} // namespace

std::shared_ptr<FakeMemoryPressureSource> FakeMemoryPressureSource::make(MemoryPressureEvent eventMask)
{
  std::shared_ptr<FakeMemoryPressureSource> source(new FakeMemoryPressureSource(eventMask));
  auto& sources = fakeSources();
  std::erase_if(sources, [](const auto& weak) { return weak.expired(); });
  sources.push_back(source);
  return source;
}

void FakeMemoryPressureSource::send(MemoryPressureEvent events)
{
  assertMainThread("FakeMemoryPressureSource::send");
  const auto snapshot = fakeSources();
  for (const auto& weak : snapshot)
    if (const auto source = weak.lock())
      source->deliver(events);
}
