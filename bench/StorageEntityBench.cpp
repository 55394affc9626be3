#include "platform/foundation/MainThread.h"
#include "platform/lexivane/LexivaneDatabase.h"
#include "platform/lexivane/StorageEntity.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// A store in a fresh temporary folder, with the entity path the system uses most: a
// person's child and a book's child under it.
struct BenchStore {
  BenchStore()
  {
    MainThread::markCurrentThreadAsMain();
    std::string pattern = (std::filesystem::temp_directory_path() / "lexivane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    folder = pattern;
    database = std::make_shared<LexivaneDatabase>(folder / "lexivane.sqlite", true);
    book = StorageEntity::root(database)->getOrCreateChild("device-user")->getOrCreateChild("book-1");
  }
  ~BenchStore()
  {
    book.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::shared_ptr<LexivaneDatabase> database;
  std::shared_ptr<StorageEntity> book;
};

void attributeRead(benchmark::State& state)
{
  BenchStore store;
  store.book->setInt(42, "openCount");
  for (auto _ : state)
    benchmark::DoNotOptimize(store.book->getInt("openCount"));
}
BENCHMARK(attributeRead)->Unit(benchmark::kMicrosecond);

void committedWrite(benchmark::State& state)
{
  BenchStore store;
  std::int64_t n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(store.book->setInt(++n, "openCount"));
}
BENCHMARK(committedWrite)->Unit(benchmark::kMicrosecond);

// Walks every child of an entity with `range(0)` children by index (childCount and
// getChild(atIndex:)), as the system's lists of stored items do. The baseline is the
// plainest read of the same children: one statement stepping through their ids in
// order. Reported per child; the goal is under 20 us a child at any size.
void childWalk(benchmark::State& state)
{
  BenchStore store;
  const auto children = state.range(0);
  const auto parent = store.book->getOrCreateChild("many");
  store.database->transaction([&] {
    for (std::int64_t i = 0; i < children; ++i)
      store.database->execute("INSERT INTO storage_entity (parent_id, name, position) VALUES (?, ?, ?)",
                              {parent->id(), "child " + std::to_string(i), i});
  });
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::int64_t sum = 0;
    const auto count = parent->childCount();
    for (std::int64_t i = 0; i < count; ++i)
      sum += parent->getChild(i)->id();
    const auto middle = std::chrono::steady_clock::now();
    std::int64_t plainSum = 0;
    for (const auto& row : store.database->query(
             "SELECT id FROM storage_entity WHERE parent_id = ? ORDER BY position", {parent->id()}))
      plainSum += std::get<std::int64_t>(row.at(0));
    const auto end = std::chrono::steady_clock::now();
    if (sum != plainSum)
      state.SkipWithError("the walks disagree");
    ours += std::chrono::duration<double>(middle - start).count();
    baseline += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  const double perChild = 1e6 / static_cast<double>(state.iterations() * children);
  state.counters["us_per_child"] = ours * perChild;
  state.counters["baseline_us_per_child"] = baseline * perChild;
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}
BENCHMARK(childWalk)->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
