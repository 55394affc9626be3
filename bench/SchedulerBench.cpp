// One million delayed jobs with scattered due times, scheduled on the main scheduler
// and then run in order, against a std::priority_queue of the same closures.
#include "Baseline.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace {

void installVirtualClock()
{
  MainThread::markCurrentThreadAsMain();
  MainScheduler::install(std::make_unique<VirtualScheduler>());
}

constexpr int jobs = 1'000'000;

long dueMicroseconds(int i, long spread) { return (static_cast<long>(i) * 7919) % spread; }

// The plainest form of the same work: no cancellation, no handles, no turn ends. Jobs
// due together run in the order they were queued, as on the scheduler.
struct Job {
  long due;
  int index;
  std::function<void()> work;
};
struct RunsLater {
  bool operator()(const Job& a, const Job& b) const { return a.due != b.due ? a.due > b.due : a.index > b.index; }
};

void runInOrder(long spread)
{
  long ran = 0;
  std::priority_queue<Job, std::vector<Job>, RunsLater> queue;
  for (int i = 0; i < jobs; ++i)
    queue.push(Job{dueMicroseconds(i, spread), i, [&ran] { ++ran; }});
  while (!queue.empty()) {
    queue.top().work();
    queue.pop();
  }
  benchmark::DoNotOptimize(ran);
}

// The argument is how many distinct due times the jobs spread over.
void BM_MillionDelayedJobs(benchmark::State& state)
{
  installVirtualClock();
  auto& clock = VirtualScheduler::current();
  const long spread = state.range(0);
  for (auto _ : state) {
    clock.reset();
    long ran = 0;
    for (int i = 0; i < jobs; ++i)
      clock.schedule(static_cast<double>(dueMicroseconds(i, spread)) * 1e-6, [&ran] { ++ran; });
    clock.runUntilIdle(jobs);
    if (ran != jobs)
      state.SkipWithError("not every job ran");
    benchmark::DoNotOptimize(ran);
  }
  state.SetItemsProcessed(state.iterations() * jobs);
  runBaseline(state, [spread] { runInOrder(spread); });
}
BENCHMARK(BM_MillionDelayedJobs)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
