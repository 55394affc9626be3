#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The framework's one SQLite connection, used on the main thread only. Values always
// travel as bound parameters; SQL text is never built from data. Every failure is a
// LexivaneError of kind storageFailure.
class LexivaneDatabase {
public:
  using Value = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;
  using Row = std::vector<Value>;
  // Brings the schema from the version before it to its own; runs inside a transaction.
  using Migration = std::function<void(LexivaneDatabase&)>;

  // How long a statement waits for another connection (a second instance, a backup
  // tool) to release its lock before it fails.
  static constexpr double defaultBusyTimeoutSeconds = 5;
  // How long the damage check at opening may run; a store too large to check within it
  // is opened unchecked.
  static constexpr double quickCheckSeconds = 3;

  // Opens or creates the store at `file` with the framework's schema. A store that is
  // older runs the missing migrations when `performUpgrade` is set; a newer, damaged,
  // unreadable or read-only one fails and is left byte for byte as it was.
  LexivaneDatabase(const std::string& file, bool performUpgrade);
  LexivaneDatabase(const std::string& file, bool performUpgrade, std::vector<Migration> migrations);
  ~LexivaneDatabase();
  LexivaneDatabase(const LexivaneDatabase&) = delete;
  LexivaneDatabase& operator=(const LexivaneDatabase&) = delete;

  const std::string& file() const;
  void setBusyTimeout(double seconds);
  int schemaVersion() const;
  // The version the store had before this opening upgraded it; none when nothing ran.
  std::optional<int> upgradedFromVersion() const;

  void execute(std::string_view sql, const std::vector<Value>& parameters = {});
  std::vector<Row> query(std::string_view sql, const std::vector<Value>& parameters = {});
  // A row being stepped through: its columns read in place, valid during the call only.
  class RowView {
  public:
    // A column that holds another type converts as SQLite converts it (NULL: 0 or "").
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string_view text(int column) const;

  private:
    friend class LexivaneDatabase;
    explicit RowView(void* statement) : statement_(statement) {}
    void* statement_;
  };
  // The rows of a large read, without building a value for every column of every row.
  void forEachRow(std::string_view sql, const std::vector<Value>& parameters,
                  const std::function<void(const RowView&)>& onRow);
  // The first column of the first row; none when there is no row.
  std::optional<Value> queryValue(std::string_view sql, const std::vector<Value>& parameters = {});
  // Several statements without parameters, for schema changes.
  void executeScript(const std::string& sql);

  std::int64_t lastInsertRowId() const;
  // Rows this connection has changed since it opened; grows with every write.
  std::int64_t ownChanges() const;
  // Changes with each commit of another connection to the file (PRAGMA data_version).
  std::int64_t othersVersion();
  // Virtual-machine steps the last statement took: how much of the store it walked, for
  // checks that a lookup stays bound to an index however large the store grows.
  std::int64_t lastStatementSteps() const;
  // Rows changed by the last execute().
  int changes() const;

  // Runs `work` as one committed transaction, rolled back when it throws. A call inside
  // another transaction becomes a savepoint of it.
  void transaction(const std::function<void()>& work);
  // Runs `work`, which only reads, on one snapshot of the store: many reads in a row
  // then share one read transaction instead of opening one each. Takes no write lock;
  // inside another transaction it simply runs.
  void readTransaction(const std::function<void()>& work);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
