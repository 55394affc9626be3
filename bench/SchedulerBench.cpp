#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

void installVirtualClock()
{
  MainThread::markCurrentThreadAsMain();
  MainScheduler::install(std::make_unique<VirtualScheduler>());
}

constexpr int jobs = 1'000'000;

long dueMicroseconds(int i, long spread) { return (static_cast<long>(i) * 7919) % spread; }

// The plainest form of the same work: the jobs in a vector, sorted by (due, index), run
// in order. No cancellation, no handles, no turn ends.
double baselineSeconds(long spread)
{
  const auto start = std::chrono::steady_clock::now();
  struct Job {
    long due;
    int index;
    std::function<void()> work;
  };
  long ran = 0;
  std::vector<Job> queue;
  queue.reserve(jobs);
  for (int i = 0; i < jobs; ++i)
    queue.push_back(Job{dueMicroseconds(i, spread), i, [&ran] { ++ran; }});
  std::sort(queue.begin(), queue.end(),
            [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.index < b.index; });
  for (auto& job : queue)
    job.work();
  benchmark::DoNotOptimize(ran);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One million delayed jobs with scattered due times, scheduled and then run in order.
// The argument is how many distinct due times they spread over.
void BM_MillionDelayedJobs(benchmark::State& state)
{
  installVirtualClock();
  auto& clock = VirtualScheduler::current();
  const long spread = state.range(0);
  double baseline = 0;
  for (auto _ : state) {
    clock.reset();
    long ran = 0;
    for (int i = 0; i < jobs; ++i)
      clock.schedule(static_cast<double>(dueMicroseconds(i, spread)) * 1e-6, [&ran] { ++ran; });
    clock.runUntilIdle(jobs);
    if (ran != jobs)
      state.SkipWithError("not every job ran");
    benchmark::DoNotOptimize(ran);
    state.PauseTiming();
    baseline += baselineSeconds(spread);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * jobs);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["baseline_ms"] = baseline * 1000 / iterations;
  // The scheduler's time over the baseline's: the measured time divided by `baseline`.
  state.counters["x_baseline"] = benchmark::Counter(baseline, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MillionDelayedJobs)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
