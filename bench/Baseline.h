#pragma once

// Shared machines vary up to threefold from run to run, so a time alone cannot say
// whether our code got faster or slower; its ratio to the same work done the plainest
// way, measured in the same run, can. Every benchmark here ends with its baseline:
//
//   void BM_Thing(benchmark::State& state)
//   {
//     ...setup of both...
//     for (auto _ : state)
//       ...one iteration, our way...;
//     runBaseline(state, [&] { ...the same iteration, the plainest way... });
//   }
//   BENCHMARK(BM_Thing)->UseRealTime();
//
// UseRealTime() is required: the baseline is timed on the wall clock, and the ratio
// divides the benchmark's own time by it. The baseline runs as many iterations as the
// benchmark just did, right after it, and two counters report it (so
// --benchmark_format=json carries them; bench/run prints them):
//   baseline_s  the baseline's time per iteration, in seconds;
//   x_baseline  the benchmark's time over the baseline's (2 means twice as slow).
// A baseline that cannot be timed one iteration at a time measures its total wall
// time itself and hands it to reportBaseline. bench/run runs every program named by a
// project_bench line of bench/CMakeLists.txt.

#include <benchmark/benchmark.h>

#include <chrono>

inline void reportBaseline(benchmark::State& state, double totalSeconds)
{
  if (state.iterations() == 0 || totalSeconds <= 0)
    return;
  state.counters["baseline_s"] = benchmark::Counter(totalSeconds, benchmark::Counter::kAvgIterations);
  // A rate divides by the benchmark's time; inverted, it is that time over the baseline's.
  state.counters["x_baseline"] =
      benchmark::Counter(totalSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Work>
void runBaseline(benchmark::State& state, Work&& work)
{
  const benchmark::IterationCount iterations = state.iterations();
  const auto start = std::chrono::steady_clock::now();
  for (benchmark::IterationCount i = 0; i < iterations; ++i)
    work();
  reportBaseline(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
