#include "platform/lexivane/store/LexivaneDatabase.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/PrivateStorage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/StorageReason.h"
#include "platform/lexivane/store/LexivaneSchema.h"

#include <sqlite3.h>

#include <filesystem>
#include <chrono>
#include <map>
#include <system_error>
#include <type_traits>

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what)
{
  throw LexivaneError::storageFailure(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"),
                                      StorageReason::ofSQLite(db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM));
}

void bind(sqlite3* db, sqlite3_stmt* statement, int index, const LexivaneDatabase::Value& value)
{
  const int rc = std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return sqlite3_bind_null(statement, index);
        else if constexpr (std::is_same_v<T, std::int64_t>)
          return sqlite3_bind_int64(statement, index, v);
        else if constexpr (std::is_same_v<T, double>)
          return sqlite3_bind_double(statement, index, v);
        else if constexpr (std::is_same_v<T, std::string>)
          return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
        else if (v.empty()) // a null pointer would bind NULL, not an empty blob
          return sqlite3_bind_zeroblob(statement, index, 0);
        else
          return sqlite3_bind_blob64(statement, index, v.data(), v.size(), SQLITE_STATIC);
      },
      value);
  if (rc != SQLITE_OK)
    fail(db, "Binding a statement parameter failed");
}

LexivaneDatabase::Value column(sqlite3_stmt* statement, int index)
{
  switch (sqlite3_column_type(statement, index)) {
  case SQLITE_INTEGER:
    return std::int64_t{sqlite3_column_int64(statement, index)};
  case SQLITE_FLOAT:
    return sqlite3_column_double(statement, index);
  case SQLITE_TEXT: {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index)));
  }
  case SQLITE_BLOB: {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, index));
    return std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(statement, index));
  }
  default:
    return std::monostate{};
  }
}

// Leaves a cached statement reset and unbound however its use ends, so that no read
// stays open and no parameter outlives the call.
class StatementUse {
public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse()
  {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

private:
  sqlite3_stmt* statement_;
};

} // namespace

struct LexivaneDatabase::Impl {
  std::string file;
  sqlite3* db = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements;
  int schemaVersion = 0;
  std::optional<int> upgradedFrom;
  int transactionDepth = 0;
  std::int64_t lastSteps = 0;

  ~Impl() { close(); }

  void close()
  {
    for (auto& entry : statements)
      sqlite3_finalize(entry.second);
    statements.clear();
    sqlite3_close_v2(db);
    db = nullptr;
  }

  void open(bool performUpgrade, const std::vector<Migration>& migrations, LexivaneDatabase& owner);
  void check(const std::string& where);
  void checkForDamage();
  void configure();
  int readSchemaVersion();
  void migrate(const std::vector<Migration>& migrations, LexivaneDatabase& owner);

  sqlite3_stmt* prepared(std::string_view sql)
  {
    if (auto found = statements.find(sql); found != statements.end())
      return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
      fail(db, "Preparing a statement failed");
    statements.emplace(std::string(sql), statement);
    return statement;
  }

  // Steps a statement to its end, handing each row to `onRow`.
  template <typename OnRow>
  void run(std::string_view sql, const std::vector<Value>& parameters, OnRow onRow)
  {
    sqlite3_stmt* statement = prepared(sql);
    StatementUse use(statement);
    sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
    struct CountSteps {
      sqlite3_stmt* statement;
      std::int64_t& steps;
      ~CountSteps() { steps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0); }
    } countSteps{statement, lastSteps};
    for (size_t i = 0; i < parameters.size(); ++i)
      bind(db, statement, static_cast<int>(i + 1), parameters[i]);
    for (;;) {
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE)
        return;
      if (rc != SQLITE_ROW)
        fail(db, "A statement of the storage database failed");
      if (!onRow(statement))
        return;
    }
  }

  void rollback(bool outermost) noexcept
  {
    if (outermost) {
      if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      sqlite3_exec(db, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
    }
  }
};

LexivaneDatabase::LexivaneDatabase(const std::string& file, bool performUpgrade)
    : LexivaneDatabase(file, performUpgrade, LexivaneSchema::migrations())
{
}

LexivaneDatabase::LexivaneDatabase(const std::string& file, bool performUpgrade,
                                   std::vector<Migration> migrations)
    : impl_(std::make_unique<Impl>())
{
  assertMainThread("LexivaneDatabase");
  impl_->file = file;
  impl_->open(performUpgrade, migrations, *this);
}

LexivaneDatabase::~LexivaneDatabase() = default;

void LexivaneDatabase::Impl::open(bool performUpgrade, const std::vector<Migration>& migrations,
                                  LexivaneDatabase& owner)
{
  // On any failure below the connection closes with Impl. Nothing writes to the file
  // before every check has passed, so a refused store stays as it was; an upgrade that
  // fails is rolled back before the journal mode changes.
  const std::string where = "The storage database " + file;
  std::error_code error;
  PrivateStorage::makeFolder(std::filesystem::path(file).parent_path(), error);
  if (error)
    throw LexivaneError::storageFailure(where + " cannot be created: " + error.message(),
                                        StorageReason::ofErrno(error.value()));
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    throw LexivaneError::storageFailure(where + " cannot be opened: " + (db ? sqlite3_errmsg(db) : "out of memory"),
                                        StorageReason::ofSQLite(db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM));
  // It holds sign-in tokens and account addresses. SQLite gives the journal files it
  // makes later the database file's own mode.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    PrivateStorage::restrictFile(file + suffix);
  sqlite3_busy_timeout(db, static_cast<int>(defaultBusyTimeoutSeconds * 1000));
  // SQLite falls back to reading a file it may not write; every later write would fail.
  if (sqlite3_db_readonly(db, "main") == 1)
    throw LexivaneError::storageFailure(where + " cannot be written (it is read-only or belongs to another user)",
                                        StorageReason::ofSQLite(SQLITE_READONLY));
  check(where);
  const int known = static_cast<int>(migrations.size());
  if (schemaVersion > known)
    throw LexivaneError::storageFailure(where + " was written by a newer version of the application (schema " +
                                        std::to_string(schemaVersion) + ", this version knows up to " +
                                        std::to_string(known) + ")");
  if (schemaVersion < known && !performUpgrade)
    throw LexivaneError::storageFailure(where + " needs an upgrade from schema " + std::to_string(schemaVersion) +
                                        " to " + std::to_string(known) + ", which was not allowed");
  // The upgrade runs in the journal mode the store has: one that fails is rolled back
  // and leaves the file as it was, not even switched to WAL.
  try {
    migrate(migrations, owner);
  } catch (const LexivaneError& failure) {
    throw LexivaneError::storageFailure(where + " could not be upgraded past schema " +
                                            std::to_string(schemaVersion) + " (" + failure.message() + ")",
                                        failure.reason());
  }
  try {
    configure();
  } catch (const LexivaneError& failure) {
    throw LexivaneError::storageFailure(where + " cannot be used (" + failure.message() + ")", failure.reason());
  }
}

// Reads only: a file that is not a database, damage anywhere in it, or a schema version
// that is not a number refuse the store.
void LexivaneDatabase::Impl::check(const std::string& where)
{
  try {
    run("SELECT count(*) FROM sqlite_schema", {}, [](sqlite3_stmt*) { return false; });
    schemaVersion = readSchemaVersion();
    checkForDamage();
  } catch (const LexivaneError& failure) {
    throw LexivaneError::storageFailure(where + " is damaged or unreadable and was left untouched (" +
                                            failure.message() + ")",
                                        failure.reason().empty() ? StorageReason::ofSQLite(SQLITE_CORRUPT)
                                                                 : failure.reason());
  }
}

// SQLite's quick check reads every page of every table; a store too large to check in
// the time allowed is interrupted and taken as it is.
void LexivaneDatabase::Impl::checkForDamage()
{
  using Clock = std::chrono::steady_clock;
  struct Deadline {
    Clock::time_point end;
    bool passed = false;
  } deadline{Clock::now() + std::chrono::milliseconds(static_cast<int>(quickCheckSeconds * 1000))};
  sqlite3_progress_handler(
      db, 10'000,
      [](void* context) {
        auto* limit = static_cast<Deadline*>(context);
        limit->passed = Clock::now() > limit->end;
        return limit->passed ? 1 : 0;
      },
      &deadline);
  std::vector<std::string> problems;
  try {
    run("PRAGMA quick_check(5)", {}, [&](sqlite3_stmt* statement) {
      const auto answer = column(statement, 0);
      const auto* text = std::get_if<std::string>(&answer);
      if (!text)
        problems.push_back("an unreadable answer");
      else if (*text != "ok")
        problems.push_back(*text);
      return true;
    });
  } catch (const LexivaneError&) {
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (!deadline.passed)
      throw;
    return;
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  if (!problems.empty()) {
    std::string joined;
    for (const auto& problem : problems)
      joined += (joined.empty() ? "" : "; ") + problem;
    throw LexivaneError::storageFailure("the damage check found: " + joined);
  }
}

void LexivaneDatabase::Impl::configure()
{
  // WAL with synchronous=NORMAL: a commit is in the WAL file (the kernel's page cache)
  // before COMMIT returns, so a killed or crashed process keeps every committed write;
  // only a power loss or kernel crash can drop the last commits, never corrupt the
  // store. FULL would fsync every commit, which costs milliseconds per setter.
  std::string mode;
  run("PRAGMA journal_mode=WAL", {}, [&](sqlite3_stmt* statement) {
    mode = std::get<std::string>(column(statement, 0));
    return false;
  });
  if (mode != "wal")
    throw LexivaneError::storageFailure("the journal cannot be switched to WAL (" + mode + ")");
  // The page cache holds up to 64 MiB (SQLite's default is 2 MiB), filled only as pages
  // are read: with the default, a large read (a deck of thousands of cards with their
  // marks) fetched most of its pages from the file again on every read, and that was a
  // third of its time. One connection in WAL mode keeps its cache between transactions.
  if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536", nullptr,
                   nullptr, nullptr) != SQLITE_OK)
    fail(db, "Configuring the storage database failed");
}

int LexivaneDatabase::Impl::readSchemaVersion()
{
  bool hasMeta = false;
  run("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'meta'", {}, [&](sqlite3_stmt*) {
    hasMeta = true;
    return false;
  });
  if (!hasMeta)
    return 0;
  std::optional<Value> version;
  run("SELECT value FROM meta WHERE key = 'schema_version'", {}, [&](sqlite3_stmt* statement) {
    version = column(statement, 0);
    return false;
  });
  if (!version)
    return 0;
  const auto* number = std::get_if<std::int64_t>(&*version);
  if (!number || *number < 0 || *number > 1'000'000)
    throw LexivaneError::storageFailure("its schema version is not a number");
  return static_cast<int>(*number);
}

void LexivaneDatabase::Impl::migrate(const std::vector<Migration>& migrations, LexivaneDatabase& owner)
{
  const int initial = schemaVersion;
  while (schemaVersion < static_cast<int>(migrations.size())) {
    const int next = schemaVersion + 1;
    owner.transaction([&] {
      owner.executeScript("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value) WITHOUT ROWID");
      migrations[static_cast<size_t>(schemaVersion)](owner);
      owner.execute("INSERT INTO meta (key, value) VALUES ('schema_version', ?1) "
                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                    {std::int64_t{next}});
    });
    schemaVersion = next;
  }
  if (schemaVersion != initial)
    upgradedFrom = initial;
}

const std::string& LexivaneDatabase::file() const { return impl_->file; }

void LexivaneDatabase::setBusyTimeout(double seconds)
{
  sqlite3_busy_timeout(impl_->db, static_cast<int>(seconds * 1000));
}

int LexivaneDatabase::schemaVersion() const { return impl_->schemaVersion; }

std::optional<int> LexivaneDatabase::upgradedFromVersion() const { return impl_->upgradedFrom; }

void LexivaneDatabase::execute(std::string_view sql, const std::vector<Value>& parameters)
{
  assertMainThread("LexivaneDatabase::execute");
  impl_->run(sql, parameters, [](sqlite3_stmt*) { return true; });
}

std::vector<LexivaneDatabase::Row> LexivaneDatabase::query(std::string_view sql, const std::vector<Value>& parameters)
{
  assertMainThread("LexivaneDatabase::query");
  std::vector<Row> rows;
  impl_->run(sql, parameters, [&](sqlite3_stmt* statement) {
    // One allocation per row: growing each row value by value costs a large read
    // several allocations per row, which dominated reading a deck of many marks.
    const int count = sqlite3_column_count(statement);
    Row& row = rows.emplace_back();
    row.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      row.push_back(column(statement, i));
    return true;
  });
  return rows;
}

void LexivaneDatabase::forEachRow(std::string_view sql, const std::vector<Value>& parameters,
                                  const std::function<void(const RowView&)>& onRow)
{
  assertMainThread("LexivaneDatabase::forEachRow");
  impl_->run(sql, parameters, [&](sqlite3_stmt* statement) {
    onRow(RowView(statement));
    return true;
  });
}

std::int64_t LexivaneDatabase::RowView::integer(int column) const
{
  return sqlite3_column_int64(static_cast<sqlite3_stmt*>(statement_), column);
}

double LexivaneDatabase::RowView::real(int column) const
{
  return sqlite3_column_double(static_cast<sqlite3_stmt*>(statement_), column);
}

std::string_view LexivaneDatabase::RowView::text(int column) const
{
  auto* statement = static_cast<sqlite3_stmt*>(statement_);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text)
    return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::optional<LexivaneDatabase::Value> LexivaneDatabase::queryValue(std::string_view sql,
                                                                   const std::vector<Value>& parameters)
{
  assertMainThread("LexivaneDatabase::queryValue");
  std::optional<Value> value;
  impl_->run(sql, parameters, [&](sqlite3_stmt* statement) {
    value = column(statement, 0);
    return false;
  });
  return value;
}

void LexivaneDatabase::executeScript(const std::string& sql)
{
  assertMainThread("LexivaneDatabase::executeScript");
  if (sqlite3_exec(impl_->db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    fail(impl_->db, "A schema change failed");
}

std::int64_t LexivaneDatabase::lastStatementSteps() const { return impl_->lastSteps; }

std::int64_t LexivaneDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(impl_->db); }

int LexivaneDatabase::changes() const { return sqlite3_changes(impl_->db); }

std::int64_t LexivaneDatabase::ownChanges() const { return sqlite3_total_changes64(impl_->db); }

std::int64_t LexivaneDatabase::othersVersion()
{
  const auto version = queryValue("PRAGMA data_version");
  const auto* number = version ? std::get_if<std::int64_t>(&*version) : nullptr;
  return number ? *number : 0;
}

void LexivaneDatabase::readTransaction(const std::function<void()>& work)
{
  assertMainThread("LexivaneDatabase::readTransaction");
  if (impl_->transactionDepth > 0) {
    work();
    return;
  }
  execute("BEGIN DEFERRED");
  ++impl_->transactionDepth;
  try {
    work();
  } catch (...) {
    --impl_->transactionDepth;
    impl_->rollback(true);
    throw;
  }
  --impl_->transactionDepth;
  try {
    execute("COMMIT");
  } catch (...) {
    impl_->rollback(true);
    throw;
  }
}

void LexivaneDatabase::transaction(const std::function<void()>& work)
{
  assertMainThread("LexivaneDatabase::transaction");
  const bool outermost = impl_->transactionDepth == 0;
  execute(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
  ++impl_->transactionDepth;
  try {
    work();
    --impl_->transactionDepth;
  } catch (...) {
    --impl_->transactionDepth;
    impl_->rollback(outermost);
    throw;
  }
  try {
    execute(outermost ? "COMMIT" : "RELEASE nested");
  } catch (...) {
    impl_->rollback(outermost);
    throw;
  }
}
