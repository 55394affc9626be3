// A storage entity's read and committed write, against the same statements prepared
// once and run with SQLite directly on a second connection to the same store.
#include "Baseline.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/store/StorageEntity.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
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

// The statements StorageEntity runs for getInt and setInt.
constexpr const char* selectInt =
    "SELECT int_value FROM storage_attribute WHERE entity_id = ?1 AND key = ?2 AND type = ?3";
constexpr const char* upsertAttribute =
    "INSERT INTO storage_attribute (entity_id, key, type, int_value, real_value, text_value, blob_value) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
    "ON CONFLICT (entity_id, key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
    "real_value = excluded.real_value, text_value = excluded.text_value, blob_value = excluded.blob_value";

// The store opened again with SQLite alone, configured as the store configures its own
// connection (WAL is kept in the file), with one statement prepared.
class PlainStatement {
public:
  PlainStatement(const std::filesystem::path& file, const char* sql)
  {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK)
      std::abort();
  }
  ~PlainStatement()
  {
    sqlite3_finalize(statement_);
    sqlite3_close(db_);
  }
  PlainStatement(const PlainStatement&) = delete;
  PlainStatement& operator=(const PlainStatement&) = delete;

  sqlite3_stmt* get() const { return statement_; }
  int changes() const { return sqlite3_changes(db_); }

private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

void attributeRead(benchmark::State& state)
{
  BenchStore store;
  store.book->setInt(42, "openCount");
  for (auto _ : state)
    benchmark::DoNotOptimize(store.book->getInt("openCount"));

  PlainStatement read(store.database->file(), selectInt);
  const std::int64_t id = store.book->id();
  std::int64_t value = 0;
  runBaseline(state, [&] {
    sqlite3_stmt* statement = read.get();
    sqlite3_bind_int64(statement, 1, id);
    sqlite3_bind_text(statement, 2, "openCount", -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 3, "int", -1, SQLITE_STATIC);
    value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(value);
  });
  if (value != 42)
    state.SkipWithError("the plain read found no value");
}
BENCHMARK(attributeRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

void committedWrite(benchmark::State& state)
{
  BenchStore store;
  std::int64_t n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(store.book->setInt(++n, "openCount"));

  // Autocommit: each step is its own committed transaction, as each setter is. The
  // value columns left unbound are NULL.
  PlainStatement write(store.database->file(), upsertAttribute);
  const std::int64_t id = store.book->id();
  bool written = true;
  runBaseline(state, [&] {
    sqlite3_stmt* statement = write.get();
    sqlite3_bind_int64(statement, 1, id);
    sqlite3_bind_text(statement, 2, "openCount", -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 3, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int64(statement, 4, ++n);
    written = sqlite3_step(statement) == SQLITE_DONE && write.changes() == 1 && written;
    sqlite3_reset(statement);
  });
  if (!written || store.book->getInt("openCount") != n)
    state.SkipWithError("the plain write did not reach the store");
}
BENCHMARK(committedWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
  reportBaseline(state, baseline);
}
BENCHMARK(childWalk)->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
