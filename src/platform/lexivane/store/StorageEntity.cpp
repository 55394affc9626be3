#include "platform/lexivane/store/StorageEntity.h"

#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/store/StoreWrites.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/logging/OSLog.h"

#include <limits>
#include <optional>
#include <utility>

namespace {

using Value = LexivaneDatabase::Value;

constexpr const char* selectInt =
    "SELECT int_value FROM storage_attribute WHERE entity_id = ?1 AND key = ?2 AND type = ?3";
constexpr const char* selectReal =
    "SELECT real_value FROM storage_attribute WHERE entity_id = ?1 AND key = ?2 AND type = 'float'";
constexpr const char* selectText =
    "SELECT text_value FROM storage_attribute WHERE entity_id = ?1 AND key = ?2 AND type = 'text'";
constexpr const char* selectBlob =
    "SELECT blob_value FROM storage_attribute WHERE entity_id = ?1 AND key = ?2 AND type = 'binary'";

// The callers answer a default for a failed call; the cause goes to the log, once.
void logFailure(const char* operation, const LexivaneError& error)
{
  os_log(OSLogType::error, lexivaneLog(), "Storage entity %s failed: %s", operation, error.message());
}

// The first column of the first row; none when there is no row or the store is gone
// or failing.
std::optional<Value> queryFirst(const std::weak_ptr<LexivaneDatabase>& handle, const char* sql,
                                const std::vector<Value>& parameters)
{
  const auto database = handle.lock();
  if (!database)
    return std::nullopt;
  try {
    return database->queryValue(sql, parameters);
  } catch (const LexivaneError& error) {
    logFailure("read", error);
    return std::nullopt;
  }
}

std::optional<std::int64_t> readInteger(const std::weak_ptr<LexivaneDatabase>& handle, std::int64_t id,
                                        const std::string& key, const char* type)
{
  const auto value = queryFirst(handle, selectInt, {id, key, std::string(type)});
  if (const auto* number = value ? std::get_if<std::int64_t>(&*value) : nullptr)
    return *number;
  return std::nullopt;
}

// One statement, so the write is its own committed transaction. The foreign key
// refuses it when the entity row is gone.
bool writeAttribute(const std::weak_ptr<LexivaneDatabase>& handle, std::int64_t id, const std::string& key,
                    const char* type, Value integer, Value real, Value text, Value bytes)
{
  const auto database = handle.lock();
  if (!database || key.empty())
    return false;
  try {
    database->execute(
        "INSERT INTO storage_attribute (entity_id, key, type, int_value, real_value, text_value, blob_value) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
        "ON CONFLICT (entity_id, key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
        "real_value = excluded.real_value, text_value = excluded.text_value, blob_value = excluded.blob_value",
        {id, key, std::string(type), std::move(integer), std::move(real), std::move(text), std::move(bytes)});
    return database->changes() == 1;
  } catch (const LexivaneError& error) {
    StoreWrites::report("A setting could not be saved.", error);
    return false;
  }
}

// Removes the children of `parentId` (only the one called `name` when given) with
// their subtrees, deepest first. A child's id is always above its parent's, so
// descending ids never delete a row that still has children: the cascading foreign
// keys alone would recurse once per level, and SQLite stops that at 1000 levels.
// Answers whether anything was removed. Later siblings of a removed child move up one
// place, so that positions stay 0 to count - 1.
bool removeSubtrees(LexivaneDatabase& database, std::int64_t parentId, const std::string* name)
{
  bool removed = false;
  database.transaction([&] {
    const auto position =
        name ? database.queryValue("SELECT position FROM storage_entity WHERE parent_id = ?1 AND name = ?2",
                                   {parentId, *name})
             : std::nullopt;
    const auto rows = database.query(
        "WITH RECURSIVE subtree (id) AS ("
        " SELECT id FROM storage_entity WHERE parent_id = ?1 AND (?2 IS NULL OR name = ?2)"
        " UNION ALL SELECT e.id FROM storage_entity e JOIN subtree s ON e.parent_id = s.id)"
        " SELECT id FROM subtree ORDER BY id DESC",
        {parentId, name ? Value(*name) : Value()});
    for (const auto& row : rows)
      database.execute("DELETE FROM storage_entity WHERE id = ?1", {row.at(0)});
    if (position)
      database.execute("UPDATE storage_entity SET position = position - 1 WHERE parent_id = ?1 AND position > ?2",
                       {parentId, *position});
    removed = !rows.empty();
  });
  return removed;
}

std::vector<std::string> splitPath(const std::string& path)
{
  std::vector<std::string> steps;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    steps.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos)
      return steps;
    start = slash + 1;
  }
}

} // namespace

StorageEntity::StorageEntity(std::weak_ptr<LexivaneDatabase> database, std::int64_t id)
    : database_(std::move(database)), id_(id)
{
}

std::shared_ptr<StorageEntity> StorageEntity::root(const std::shared_ptr<LexivaneDatabase>& database)
{
  return std::shared_ptr<StorageEntity>(new StorageEntity(database, 1));
}

bool StorageEntity::getBool(const std::string& key) const
{
  return readInteger(database_, id_, key, "bool").value_or(0) != 0;
}

std::int64_t StorageEntity::getInt(const std::string& key) const
{
  return readInteger(database_, id_, key, "int").value_or(0);
}

double StorageEntity::getFloat(const std::string& key) const
{
  const auto value = queryFirst(database_, selectReal, {id_, key});
  if (!value)
    return 0.0;
  if (const auto* real = std::get_if<double>(&*value))
    return *real;
  // SQLite cannot keep a NaN; it is stored as NULL.
  return std::numeric_limits<double>::quiet_NaN();
}

std::string StorageEntity::getText(const std::string& key) const
{
  const auto value = queryFirst(database_, selectText, {id_, key});
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? *text : std::string();
}

std::vector<std::uint8_t> StorageEntity::getBinary(const std::string& key) const
{
  const auto value = queryFirst(database_, selectBlob, {id_, key});
  const auto* bytes = value ? std::get_if<std::vector<std::uint8_t>>(&*value) : nullptr;
  return bytes ? *bytes : std::vector<std::uint8_t>();
}

bool StorageEntity::setBool(bool value, const std::string& key)
{
  return writeAttribute(database_, id_, key, "bool", std::int64_t{value ? 1 : 0}, {}, {}, {});
}

bool StorageEntity::setInt(std::int64_t value, const std::string& key)
{
  return writeAttribute(database_, id_, key, "int", value, {}, {}, {});
}

bool StorageEntity::setFloat(double value, const std::string& key)
{
  return writeAttribute(database_, id_, key, "float", {}, value, {}, {});
}

bool StorageEntity::setText(const std::string& value, const std::string& key)
{
  return writeAttribute(database_, id_, key, "text", {}, {}, value, {});
}

bool StorageEntity::setBinary(const std::vector<std::uint8_t>& value, const std::string& key)
{
  return writeAttribute(database_, id_, key, "binary", {}, {}, {}, value);
}

bool StorageEntity::hasAttribute(const std::string& key) const
{
  return queryFirst(database_, "SELECT 1 FROM storage_attribute WHERE entity_id = ?1 AND key = ?2", {id_, key})
      .has_value();
}

bool StorageEntity::removeAttribute(const std::string& key)
{
  const auto database = database_.lock();
  if (!database)
    return false;
  try {
    database->execute("DELETE FROM storage_attribute WHERE entity_id = ?1 AND key = ?2", {id_, key});
    return database->changes() == 1;
  } catch (const LexivaneError& error) {
    logFailure("attribute removal", error);
    return false;
  }
}

std::shared_ptr<StorageEntity> StorageEntity::childNamed(LexivaneDatabase& database, const std::string& name) const
{
  const auto id = database.queryValue("SELECT id FROM storage_entity WHERE parent_id = ?1 AND name = ?2", {id_, name});
  if (!id)
    return nullptr;
  return std::shared_ptr<StorageEntity>(new StorageEntity(database_, std::get<std::int64_t>(*id)));
}

std::shared_ptr<StorageEntity> StorageEntity::getOrCreateChild(const std::string& name)
{
  const auto database = database_.lock();
  if (!database || name.empty())
    return nullptr;
  try {
    if (auto child = childNamed(*database, name))
      return child;
    // Another connection (a second instance) may create the same child between the
    // lookup and the insert: the insert then leaves the row it made, and both read it.
    database->execute("INSERT INTO storage_entity (parent_id, name, position) "
                      "SELECT ?1, ?2, (SELECT coalesce(max(position) + 1, 0) FROM storage_entity WHERE parent_id = ?1) "
                      "WHERE EXISTS (SELECT 1 FROM storage_entity WHERE id = ?1) "
                      "ON CONFLICT (parent_id, name) DO NOTHING",
                      {id_, name});
    if (database->changes() == 1)
      return std::shared_ptr<StorageEntity>(new StorageEntity(database_, database->lastInsertRowId()));
    return childNamed(*database, name);
  } catch (const LexivaneError& error) {
    logFailure("child creation", error);
    return nullptr;
  }
}

std::shared_ptr<StorageEntity> StorageEntity::find(const std::string& path) const
{
  const auto database = database_.lock();
  if (!database || path.empty())
    return nullptr;
  try {
    const StorageEntity* current = this;
    std::shared_ptr<StorageEntity> found;
    for (const auto& step : splitPath(path)) {
      found = current->childNamed(*database, step);
      if (!found)
        return nullptr;
      current = found.get();
    }
    return found;
  } catch (const LexivaneError& error) {
    logFailure("find", error);
    return nullptr;
  }
}

bool StorageEntity::removeChild(const std::string& name)
{
  const auto database = database_.lock();
  if (!database)
    return false;
  try {
    return !name.empty() && removeSubtrees(*database, id_, &name);
  } catch (const LexivaneError& error) {
    logFailure("child removal", error);
    return false;
  }
}

std::int64_t StorageEntity::childCount() const
{
  const auto database = database_.lock();
  if (!database)
    return 0;
  try {
    // Another connection's commit makes the ids read before stale.
    if (database->othersVersion() != children_.othersVersion)
      children_ = {};
    const auto count =
        database->queryValue("SELECT coalesce(max(position) + 1, 0) FROM storage_entity WHERE parent_id = ?1", {id_});
    const auto* number = count ? std::get_if<std::int64_t>(&*count) : nullptr;
    return number ? *number : 0;
  } catch (const LexivaneError& error) {
    logFailure("read", error);
    return 0;
  }
}

std::shared_ptr<StorageEntity> StorageEntity::getChild(std::int64_t index) const
{
  const auto database = database_.lock();
  if (index < 0 || !database)
    return nullptr;
  try {
    auto& known = children_;
    const auto inWindow = index >= known.first && index < known.first + static_cast<std::int64_t>(known.ids.size());
    if (known.ownChanges != database->ownChanges() || !inWindow) {
      // The ids from this position on, a window's worth: a walk reads them in a few
      // statements, not one a child.
      known = {database->ownChanges(), known.othersVersion < 0 ? database->othersVersion() : known.othersVersion, index,
               std::vector<std::int64_t>(childWindow, 0)};
      std::int64_t last = index - 1;
      database->forEachRow("SELECT id, position FROM storage_entity WHERE parent_id = ?1 AND position >= ?2 "
                           "ORDER BY position LIMIT ?3",
                           {id_, index, childWindow}, [&](const LexivaneDatabase::RowView& row) {
                             last = row.integer(1);
                             known.ids[static_cast<std::size_t>(last - index)] = row.integer(0);
                           });
      known.ids.resize(static_cast<std::size_t>(last - index + 1));
    }
    const auto slot = static_cast<std::size_t>(index - known.first);
    if (slot >= known.ids.size() || known.ids[slot] == 0)
      return nullptr;
    return std::shared_ptr<StorageEntity>(new StorageEntity(database_, known.ids[slot]));
  } catch (const LexivaneError& error) {
    logFailure("read", error);
    children_ = {};
    return nullptr;
  }
}

std::string StorageEntity::name() const
{
  const auto name = queryFirst(database_, "SELECT name FROM storage_entity WHERE id = ?1", {id_});
  const auto* text = name ? std::get_if<std::string>(&*name) : nullptr;
  return text ? *text : std::string();
}

void StorageEntity::clearStorageEntity()
{
  const auto database = database_.lock();
  if (!database)
    return;
  try {
    database->transaction([&] {
      database->execute("DELETE FROM storage_attribute WHERE entity_id = ?1", {id_});
      removeSubtrees(*database, id_, nullptr);
    });
  } catch (const LexivaneError& error) {
    // Rolled back as a whole; the entity keeps what it had.
    logFailure("clearing", error);
  }
}

bool StorageEntity::operator==(const StorageEntity& other) const
{
  return id_ == other.id_ && !database_.owner_before(other.database_) && !other.database_.owner_before(database_);
}
