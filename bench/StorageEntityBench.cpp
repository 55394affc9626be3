#include "platform/foundation/MainThread.h"
#include "platform/lexivane/LexivaneDatabase.h"
#include "platform/lexivane/StorageEntity.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
