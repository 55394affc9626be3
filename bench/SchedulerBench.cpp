#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void installVirtualClock()
{
  MainThread::markCurrentThreadAsMain();
  MainScheduler::install(std::make_unique<VirtualScheduler>());
}

// One million delayed jobs with scattered due times, scheduled and then run in order.
// The argument is how many distinct due times they spread over.
void BM_MillionDelayedJobs(benchmark::State& state)
{
  installVirtualClock();
  auto& clock = VirtualScheduler::current();
  constexpr int jobs = 1'000'000;
  const long spread = state.range(0);
  for (auto _ : state) {
    clock.reset();
    long ran = 0;
    for (int i = 0; i < jobs; ++i)
      clock.schedule(static_cast<double>((static_cast<long>(i) * 7919) % spread) * 1e-6, [&ran] { ++ran; });
    clock.runUntilIdle(jobs + 1);
    if (ran != jobs)
      state.SkipWithError("not every job ran");
    benchmark::DoNotOptimize(ran);
  }
  state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_MillionDelayedJobs)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
