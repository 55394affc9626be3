#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/store/LexivaneSchema.h"

#include "StorageTestDirectory.h"

#include "support/FileModes.h"
#include "support/lexivane/FullDisk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using Value = LexivaneDatabase::Value;
using Migration = LexivaneDatabase::Migration;

std::string fileBytes(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::int64_t count(LexivaneDatabase& database, const std::string& sql, const std::vector<Value>& parameters = {})
{
  return std::get<std::int64_t>(database.queryValue(sql, parameters).value());
}

Migration script(std::string sql)
{
  return [sql](LexivaneDatabase& database) { database.executeScript(sql); };
}

const Migration itemTable = script("CREATE TABLE item (name)");

LexivaneError openFailure(const std::filesystem::path& file, bool performUpgrade, std::vector<Migration> migrations)
{
  try {
    LexivaneDatabase database(file, performUpgrade, std::move(migrations));
  } catch (const LexivaneError& error) {
    return error;
  }
  ADD_FAILURE() << "opening " << file << " succeeded";
  return LexivaneError::notFound("");
}

TEST(LexivaneDatabase, TheStoreIsTheUsersAlone)
{
  UsualUmask umask;
  StorageTestDirectory dir;
  const auto file = dir.path() / "data" / "lexivane.sqlite";
  {
    LexivaneDatabase database(file, true);
    database.executeScript("CREATE TABLE note (text); INSERT INTO note VALUES ('ana@example.org')");
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(modeOf(file.string() + "-wal"), 0600) << "journals take the store's mode";
  }
  EXPECT_EQ(modeOf(file.parent_path()), 0700);
  std::filesystem::permissions(file, std::filesystem::perms(0644));
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms(0755));
  LexivaneDatabase again(file, true);
  EXPECT_EQ(modeOf(file), 0600) << "an existing store is tightened when opened";
  EXPECT_EQ(modeOf(file.parent_path()), 0700);
}

TEST(LexivaneDatabase, FreshStoreHasTheWholeSchemaAndSafePragmas)
{
  StorageTestDirectory dir;
  const auto file = dir.path() / "nested" / "folder" / "lexivane.sqlite";
  {
    LexivaneDatabase database(file, true);
    EXPECT_EQ(database.schemaVersion(), static_cast<int>(LexivaneSchema::migrations().size()));
    EXPECT_EQ(database.upgradedFromVersion(), 0);
    for (const char* table :
         {"meta", "device", "session_state", "account", "pending_token", "library_book", "asset", "package_cache",
          "chapter_text", "collection", "collection_book", "highlighter", "highlight", "bookmark", "recent_search",
          "flashcard_deck", "flashcard_card", "flashcard_mark", "askwyn_state", "storage_entity",
          "storage_attribute"})
      EXPECT_EQ(count(database, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1",
                      {std::string(table)}),
                1)
          << table;
    EXPECT_EQ(count(database, "SELECT count(*) FROM storage_entity WHERE id = 1 AND parent_id IS NULL"), 1);
    EXPECT_EQ(std::get<std::string>(*database.queryValue("PRAGMA journal_mode")), "wal");
    EXPECT_EQ(count(database, "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(count(database, "PRAGMA synchronous"), 1); // NORMAL
  }
  LexivaneDatabase reopened(file, true);
  EXPECT_EQ(reopened.upgradedFromVersion(), std::nullopt);
  EXPECT_EQ(count(reopened, "SELECT count(*) FROM storage_entity"), 1);
}

TEST(LexivaneDatabase, UpgradeRunsOnlyTheMissingMigrationsInOrderAndKeepsData)
{
  StorageTestDirectory dir;
  std::vector<int> ran;
  const auto logged = [&ran](int version, std::string sql) -> Migration {
    return [&ran, version, sql](LexivaneDatabase& database) {
      ran.push_back(version);
      database.executeScript(sql);
    };
  };
  {
    LexivaneDatabase database(dir.databaseFile(), true, {logged(1, "CREATE TABLE item (name)")});
    database.execute("INSERT INTO item (name) VALUES (?1)", {std::string("kept")});
  }
  LexivaneDatabase upgraded(dir.databaseFile(), true,
                            {logged(1, "CREATE TABLE item (name)"), logged(2, "ALTER TABLE item ADD COLUMN size"),
                             logged(3, "UPDATE item SET size = length(name)")});
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(upgraded.schemaVersion(), 3);
  EXPECT_EQ(upgraded.upgradedFromVersion(), 1);
  EXPECT_EQ(count(upgraded, "SELECT size FROM item WHERE name = 'kept'"), 4);
}

TEST(LexivaneDatabase, OlderStoreWithoutPermissionToUpgradeFailsAndStaysAsItWas)
{
  StorageTestDirectory dir;
  { LexivaneDatabase database(dir.databaseFile(), true, {itemTable}); }
  const auto error = openFailure(dir.databaseFile(), false, {itemTable, script("CREATE TABLE later (x)")});
  EXPECT_EQ(error.kind(), LexivaneError::Kind::storageFailure);
  EXPECT_NE(error.message().find("upgrade"), std::string::npos) << error.message();
  LexivaneDatabase database(dir.databaseFile(), false, {itemTable});
  EXPECT_EQ(database.schemaVersion(), 1);
  EXPECT_EQ(count(database, "SELECT count(*) FROM sqlite_schema WHERE name = 'later'"), 0);
}

TEST(LexivaneDatabase, NewerSchemaIsRefusedAndLeftUntouched)
{
  StorageTestDirectory dir;
  {
    LexivaneDatabase database(dir.databaseFile(), true, {itemTable, script("CREATE TABLE later (x)")});
    database.execute("INSERT INTO later (x) VALUES (7)");
  }
  const std::string before = fileBytes(dir.databaseFile());
  const auto error = openFailure(dir.databaseFile(), true, {itemTable});
  EXPECT_EQ(error.kind(), LexivaneError::Kind::storageFailure);
  EXPECT_NE(error.message().find("newer"), std::string::npos) << error.message();
  EXPECT_NE(error.message().find(dir.databaseFile().string()), std::string::npos) << error.message();
  EXPECT_EQ(fileBytes(dir.databaseFile()), before);

  LexivaneDatabase database(dir.databaseFile(), true, {itemTable, script("CREATE TABLE later (x)")});
  EXPECT_EQ(count(database, "SELECT x FROM later"), 7);
}

// A store another version or a backup tool left in rollback-journal mode: switching it
// to WAL rewrites its header, which must not happen to a store that is then refused.
TEST(LexivaneDatabase, RefusedStoreInAnotherJournalModeStaysByteForByte)
{
  StorageTestDirectory dir;
  {
    LexivaneDatabase database(dir.databaseFile(), true, {itemTable, script("CREATE TABLE later (x)")});
    database.query("PRAGMA journal_mode=DELETE");
  }
  const std::string before = fileBytes(dir.databaseFile());
  const auto error = openFailure(dir.databaseFile(), true, {itemTable});
  EXPECT_NE(error.message().find("newer"), std::string::npos) << error.message();
  EXPECT_EQ(fileBytes(dir.databaseFile()), before);
}

TEST(LexivaneDatabase, FailedMigrationRollsBackToTheLastGoodVersion)
{
  const std::vector<std::pair<std::string, Migration>> failures = {
      {"invalid SQL", script("CREATE TABLE half (x); THIS IS NOT SQL")},
      {"migration throws", [](LexivaneDatabase& database) {
         database.executeScript("CREATE TABLE half (x)");
         throw LexivaneError::storageFailure("conversion failed");
       }}};
  for (const auto& [name, failing] : failures) {
    SCOPED_TRACE(name);
    StorageTestDirectory dir;
    const auto error = openFailure(dir.databaseFile(), true, {itemTable, failing, script("CREATE TABLE third (x)")});
    EXPECT_EQ(error.kind(), LexivaneError::Kind::storageFailure);
    LexivaneDatabase database(dir.databaseFile(), true, {itemTable});
    EXPECT_EQ(database.schemaVersion(), 1);
    EXPECT_EQ(count(database, "SELECT count(*) FROM sqlite_schema WHERE name IN ('half', 'third')"), 0);
  }
}

// A file that another program made (its own journal mode, tables where the framework
// would create them, no version) cannot be upgraded: it is left byte for byte as it was.
TEST(LexivaneDatabase, AStoreThatCannotBeUpgradedIsLeftByteForByte)
{
  StorageTestDirectory dir;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.databaseFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE item (name); INSERT INTO item VALUES ('theirs')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const auto before = fileBytes(dir.databaseFile());
  const auto error = openFailure(dir.databaseFile(), true, {itemTable});
  EXPECT_NE(error.message().find("could not be upgraded"), std::string::npos) << error.message();
  EXPECT_EQ(fileBytes(dir.databaseFile()), before);
}

TEST(LexivaneDatabase, DamagedOrUnreadableStoreGivesAClearErrorAndIsNeverReplaced)
{
  StorageTestDirectory healthy;
  { LexivaneDatabase database(healthy.databaseFile(), true); }
  std::string brokenPages = fileBytes(healthy.databaseFile());
  ASSERT_GT(brokenPages.size(), 4096u);
  std::fill(brokenPages.begin() + 100, brokenPages.begin() + 4096, '\xff');

  // Damage deep inside: the schema and meta pages read well, a page of entities does not.
  StorageTestDirectory large;
  {
    auto database = std::make_shared<LexivaneDatabase>(large.databaseFile(), true);
    database->transaction([&] {
      for (int i = 0; i < 3000; ++i)
        database->execute("INSERT INTO storage_entity (parent_id, name) VALUES (1, ?1)",
                          {"entity " + std::to_string(i) + std::string(40, 'n')});
    });
  }
  std::string brokenInside = fileBytes(large.databaseFile());
  const std::size_t pages = brokenInside.size() / 4096;
  ASSERT_GT(pages, 20u);
  std::fill_n(brokenInside.begin() + static_cast<std::ptrdiff_t>(pages / 2 * 4096), 4096, '\x5a');

  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"not a database", "This is a note, not a database.\n" + std::string(5000, 'x')},
      {"broken first page", brokenPages},
      {"broken page inside", brokenInside},
  };
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    StorageTestDirectory dir;
    writeBytes(dir.databaseFile(), bytes);
    const auto error = openFailure(dir.databaseFile(), true, LexivaneSchema::migrations());
    EXPECT_EQ(error.kind(), LexivaneError::Kind::storageFailure);
    EXPECT_NE(error.message().find("damaged"), std::string::npos) << error.message();
    EXPECT_EQ(fileBytes(dir.databaseFile()), bytes);
  }

  StorageTestDirectory dir;
  std::filesystem::create_directory(dir.databaseFile());
  const auto error = openFailure(dir.databaseFile(), true, LexivaneSchema::migrations());
  EXPECT_NE(error.message().find(dir.databaseFile().string()), std::string::npos) << error.message();
  EXPECT_TRUE(std::filesystem::is_directory(dir.databaseFile()));
}

// A write the disk has no room for fails whole, saying why in the person's words, and
// leaves what was committed before; once there is room again writes go on.
TEST(LexivaneDatabase, AFullDiskRefusesAWriteWithItsReasonAndKeepsTheCommittedOnes)
{
  FullDisk disk;
  StorageTestDirectory dir;
  LexivaneDatabase database(dir.path() / "lexivane.sqlite", true, {itemTable});
  database.execute("INSERT INTO item (name) VALUES ('kept')");
  disk.fill();
  for (const auto& write : std::vector<std::function<void()>>{
           [&] { database.execute("INSERT INTO item (name) VALUES ('lost')"); },
           [&] {
             database.transaction([&] {
               database.execute("INSERT INTO item (name) VALUES ('first of two')");
               database.execute("INSERT INTO item (name) VALUES ('second of two')");
             });
           }}) {
    try {
      write();
      ADD_FAILURE() << "written";
    } catch (const LexivaneError& error) {
      EXPECT_EQ(error.kind(), LexivaneError::Kind::storageFailure);
      EXPECT_EQ(error.reason(), "The disk is full.");
      EXPECT_EQ(error.localizedDescription(), "The disk is full.");
      EXPECT_NE(error.message().find("full"), std::string::npos) << error.message();
    }
  }
  EXPECT_EQ(count(database, "SELECT count(*) FROM item"), 1);
  disk.empty();
  database.execute("INSERT INTO item (name) VALUES ('room again')");
  EXPECT_EQ(count(database, "SELECT count(*) FROM item"), 2);
  LexivaneDatabase again(dir.path() / "lexivane.sqlite", true, {itemTable});
  EXPECT_EQ(count(again, "SELECT count(*) FROM item"), 2);
}

TEST(LexivaneDatabase, ValuesRoundTripWithTheirTypes)
{
  StorageTestDirectory dir;
  LexivaneDatabase database(dir.databaseFile(), true, {itemTable});
  const std::vector<Value> values = {
      std::monostate{},
      std::int64_t{std::numeric_limits<std::int64_t>::min()},
      std::int64_t{std::numeric_limits<std::int64_t>::max()},
      -2.5,
      std::string(),
      std::string("nul\0inside", 10),
      std::vector<std::uint8_t>(),
      std::vector<std::uint8_t>{0, 0, 255, 0},
  };
  for (const auto& value : values)
    database.execute("INSERT INTO item (name) VALUES (?1)", {value});
  const auto rows = database.query("SELECT name FROM item ORDER BY rowid");
  ASSERT_EQ(rows.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(rows[i].at(0), values[i]) << "value " << i;
}

TEST(LexivaneDatabase, CachedStatementsKeepNoParameterFromAnEarlierCall)
{
  StorageTestDirectory dir;
  LexivaneDatabase database(dir.databaseFile(), true, {itemTable});
  EXPECT_EQ(database.queryValue("SELECT ?1", {std::string("first")}), Value(std::string("first")));
  EXPECT_EQ(database.queryValue("SELECT ?1"), Value(std::monostate{}));
  // A statement that failed half-way is usable again.
  database.executeScript("CREATE TABLE unique_item (name UNIQUE)");
  database.execute("INSERT INTO unique_item (name) VALUES (?1)", {std::string("a")});
  EXPECT_THROW(database.execute("INSERT INTO unique_item (name) VALUES (?1)", {std::string("a")}), LexivaneError);
  database.execute("INSERT INTO unique_item (name) VALUES (?1)", {std::string("b")});
  EXPECT_EQ(count(database, "SELECT count(*) FROM unique_item"), 2);
}

TEST(LexivaneDatabase, TransactionCommitsAsAWholeOrNotAtAll)
{
  StorageTestDirectory dir;
  {
    LexivaneDatabase database(dir.databaseFile(), true, {itemTable});
    const auto insert = [&](const char* name) {
      database.execute("INSERT INTO item (name) VALUES (?1)", {std::string(name)});
    };
    EXPECT_THROW(database.transaction([&] {
      insert("lost");
      throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    database.transaction([&] {
      insert("a");
      try {
        database.transaction([&] {
          insert("inner lost");
          throw std::runtime_error("inner stop");
        });
      } catch (const std::runtime_error&) {
      }
      database.transaction([&] { insert("b"); });
    });
  }
  LexivaneDatabase reopened(dir.databaseFile(), true, {itemTable});
  const auto rows = reopened.query("SELECT name FROM item ORDER BY rowid");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], Value(std::string("a")));
  EXPECT_EQ(rows[1][0], Value(std::string("b")));
}

TEST(LexivaneDatabase, RowsReadInPlaceGiveTheValuesQueryGives)
{
  StorageTestDirectory dir;
  LexivaneDatabase database(dir.databaseFile(), true, {script("CREATE TABLE item (name, size, weight)")});
  const std::vector<std::vector<Value>> stored = {
      {std::string("first"), std::int64_t{-7}, 2.5},
      {std::string("nul\0inside", 10), std::int64_t{1} << 40, std::int64_t{3}},
      {std::monostate{}, std::monostate{}, std::monostate{}},
  };
  for (const auto& row : stored)
    database.execute("INSERT INTO item (name, size, weight) VALUES (?1, ?2, ?3)", row);
  struct Read {
    std::string name;
    std::int64_t size;
    double weight;
  };
  std::vector<Read> read;
  database.forEachRow("SELECT name, size, weight FROM item WHERE rowid > ?1 ORDER BY rowid", {std::int64_t{0}},
                      [&](const LexivaneDatabase::RowView& row) {
                        read.push_back({std::string(row.text(0)), row.integer(1), row.real(2)});
                      });
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].name, "first");
  EXPECT_EQ(read[0].size, -7);
  EXPECT_EQ(read[0].weight, 2.5);
  EXPECT_EQ(read[1].name, std::string("nul\0inside", 10)) << "the whole text, past a NUL";
  EXPECT_EQ(read[1].size, std::int64_t{1} << 40);
  EXPECT_EQ(read[1].weight, 3.0) << "an integer read as a number";
  EXPECT_EQ(read[2].name, "") << "NULL reads as empty and zero";
  EXPECT_EQ(read[2].size, 0);
  EXPECT_EQ(read[2].weight, 0.0);

  // The cached statement keeps no parameter: the next call binds its own.
  int rows = 0;
  database.forEachRow("SELECT name, size, weight FROM item WHERE rowid > ?1 ORDER BY rowid", {std::int64_t{2}},
                      [&](const LexivaneDatabase::RowView&) { ++rows; });
  EXPECT_EQ(rows, 1);
}

TEST(LexivaneDatabase, AReadTransactionSeesOneSnapshotAndLocksOutNoWriter)
{
  StorageTestDirectory dir;
  LexivaneDatabase reader(dir.databaseFile(), true, {itemTable});
  reader.execute("INSERT INTO item (name) VALUES ('a')");
  LexivaneDatabase writer(dir.databaseFile(), true, {itemTable});
  writer.setBusyTimeout(0);
  reader.readTransaction([&] {
    EXPECT_EQ(count(reader, "SELECT count(*) FROM item"), 1);
    writer.transaction([&] { writer.execute("INSERT INTO item (name) VALUES ('b')"); });
    EXPECT_EQ(count(reader, "SELECT count(*) FROM item"), 1) << "the snapshot it began with";
  });
  EXPECT_EQ(count(reader, "SELECT count(*) FROM item"), 2);

  // Inside a transaction it simply runs; a throw ends it and leaves the store usable.
  reader.transaction([&] {
    reader.readTransaction([&] { reader.execute("INSERT INTO item (name) VALUES ('c')"); });
  });
  EXPECT_THROW(reader.readTransaction([] { throw std::runtime_error("stop"); }), std::runtime_error);
  reader.transaction([&] { reader.execute("INSERT INTO item (name) VALUES ('d')"); });
  EXPECT_EQ(count(writer, "SELECT count(*) FROM item"), 4);
}

} // namespace
