// Deliveries through a subject with a map and a filter, and a fan-out to several
// subscribers, against direct chains of std::function calls doing the same work;
// counts heap allocations made while delivering.
#include "Baseline.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Map.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
// The replaced operator new allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void reportAllocations(benchmark::State& state, long before)
{
  const double deliveries = static_cast<double>(state.iterations());
  state.counters["allocs/delivery"] = static_cast<double>(allocations.load() - before) / deliveries;
  state.SetItemsProcessed(state.iterations());
}

void BM_SubjectMapFilter(benchmark::State& state)
{
  PublishSubject<int> subject;
  long sum = 0;
  auto subscription = subject.map([](int v) { return v * 3; })
                          .filter([](int v) { return (v & 1) == 0; })
                          .subscribe([&sum](int v) { sum += v; });
  int value = 0;
  const long before = allocations.load();
  for (auto _ : state)
    subject.onNext(value++);
  reportAllocations(state, before);

  std::function<void(int)> sink = [&sum](int v) { sum += v; };
  std::function<void(int)> filter = [&sink](int v) {
    if ((v & 1) == 0)
      sink(v);
  };
  std::function<void(int)> map = [&filter](int v) { filter(v * 3); };
  // Keeps the compiler from seeing through the chain and inlining it away.
  benchmark::DoNotOptimize(sink);
  benchmark::DoNotOptimize(filter);
  benchmark::DoNotOptimize(map);
  runBaseline(state, [&] { map(value++); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectMapFilter)->UseRealTime();

void BM_SubjectFanOut(benchmark::State& state)
{
  PublishSubject<int> subject;
  long sum = 0;
  std::vector<Disposable> subscriptions;
  for (int i = 0; i < state.range(0); ++i)
    subscriptions.push_back(subject.map([](int v) { return v + 1; }).subscribe([&sum](int v) { sum += v; }));
  int value = 0;
  const long before = allocations.load();
  for (auto _ : state)
    subject.onNext(value++);
  reportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));

  std::function<void(int)> sink = [&sum](int v) { sum += v; };
  benchmark::DoNotOptimize(sink);
  std::vector<std::function<void(int)>> maps;
  for (int i = 0; i < state.range(0); ++i) {
    maps.emplace_back([&sink](int v) { sink(v + 1); });
    benchmark::DoNotOptimize(maps.back());
  }
  runBaseline(state, [&] {
    const int v = value++;
    for (const auto& map : maps)
      map(v);
  });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectFanOut)->Arg(8)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
  MainThread::markCurrentThreadAsMain();
  MainScheduler::install(std::make_unique<VirtualScheduler>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
