#include "platform/lexivane/books/HighlighterStore.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/UUID.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/store/StoreWrites.h"
#include "platform/logging/OSLog.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

std::string textOf(const LexivaneDatabase::Value& value)
{
  const auto* stored = std::get_if<std::string>(&value);
  return stored ? *stored : std::string();
}

bool flag(const LexivaneDatabase::Value& value)
{
  const auto* stored = std::get_if<std::int64_t>(&value);
  return stored && *stored != 0;
}

// Colours are kept as their decimal text.
JQHighlighterColorEnum color(const LexivaneDatabase::Value& value)
{
  const auto digits = textOf(value);
  int number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return JQHighlighterColorEnum{number};
}

std::string colorText(JQHighlighterColorEnum color)
{
  return std::to_string(static_cast<int>(color));
}

const char* updateStatement(HighlighterStore::Field field)
{
  switch (field) {
  case HighlighterStore::Field::label:
    return "UPDATE highlighter SET label = ? WHERE guid = ? AND account_id = ? AND is_subscribed = 0";
  case HighlighterStore::Field::color:
    return "UPDATE highlighter SET color = ? WHERE guid = ? AND account_id = ? AND is_subscribed = 0";
  case HighlighterStore::Field::shared:
    return "UPDATE highlighter SET is_shared = ? WHERE guid = ? AND account_id = ? AND is_subscribed = 0";
  }
  return "";
}

} // namespace

HighlighterStore::HighlighterStore(std::weak_ptr<LexivaneDatabase> database, std::shared_ptr<RemoteService> remote,
                                   std::shared_ptr<JQAppConfig> config, std::function<Date()> clock)
    : database_(std::move(database)), remote_(std::move(remote)), config_(std::move(config)), clock_(std::move(clock))
{
}

void HighlighterStore::seed(LexivaneDatabase& database, const RemoteAccount& account)
{
  const auto names = config_->getInitialHighlighterNames();
  const auto colors = config_->getInitialHighlighterColors();
  for (std::size_t i = 0; i < std::min(names.size(), colors.size()); ++i)
    insertOwn(database, account.id, names[i], colors[i], false, i == 0);
  for (const auto& guid : account.subscribedHighlighters) {
    const auto shared = remote_->highlighter(guid);
    if (!shared)
      continue;
    database.execute("INSERT OR IGNORE INTO highlighter (guid, account_id, owner_name, label, color, is_shared, "
                     "is_subscribed, is_active, created_at) VALUES (?, NULL, ?, ?, ?, 1, 1, 0, ?)",
                     {shared->guid, shared->ownerName, shared->label, colorText(JQHighlighterColorEnum{shared->color}),
                      clock_().timeIntervalSince1970()});
    seedHighlights(database, account.id, *shared);
  }
}

// The highlights of a subscribed highlighter, as the account first sees them. A
// highlight whose locations cannot be read is left out.
void HighlighterStore::seedHighlights(LexivaneDatabase& database, const std::string& accountId,
                                      const RemoteHighlighter& highlighter)
{
  const auto now = clock_().timeIntervalSince1970();
  for (const auto& highlight : highlighter.highlights) {
    const auto start = JQBookLocation::fromCFI(highlight.bookId, highlight.start);
    const auto end = JQBookLocation::fromCFI(highlight.bookId, highlight.end);
    if (!start || !end || start->compare(end) == 2) {
      os_log(OSLogType::error, lexivaneLog(), "A highlight of the shared highlighter %s has unreadable locations",
             highlighter.guid);
      continue;
    }
    database.execute("INSERT INTO highlight (account_id, book_id, highlighter_guid, start_spine, start_offset, "
                     "end_spine, end_offset, selection_text, note, published_by, created_at, modified_at) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {accountId, highlight.bookId, highlighter.guid, std::int64_t{start->spineIndex()},
                      start->offset(), std::int64_t{end->spineIndex()}, end->offset(), highlight.text,
                      highlight.note.empty() ? LexivaneDatabase::Value() : LexivaneDatabase::Value(highlight.note),
                      highlighter.ownerName, now, now});
  }
}

void HighlighterStore::insertOwn(LexivaneDatabase& database, const std::string& accountId, const std::string& label,
                                 JQHighlighterColorEnum color, bool shared, bool active)
{
  database.execute("INSERT INTO highlighter (guid, account_id, owner_name, label, color, is_shared, is_subscribed, "
                   "is_active, created_at) VALUES (?, ?, NULL, ?, ?, ?, 0, ?, ?)",
                   {UUID().uuidString(), accountId, label, colorText(color), std::int64_t{shared},
                    std::int64_t{active}, clock_().timeIntervalSince1970()});
}

void HighlighterStore::showAccount(std::optional<std::string> accountId)
{
  accountId_ = std::move(accountId);
  publish();
}

void HighlighterStore::create(const std::string& label, JQHighlighterColorEnum color, bool shared)
{
  assertMainThread("createHighlighter");
  auto database = database_.lock();
  if (!database || !accountId_)
    return;
  const bool kept = StoreWrites::attempt("The highlighter could not be saved.", [&] {
    database->transaction([&] {
      const bool hasActive =
          database
              ->queryValue("SELECT 1 FROM highlighter WHERE account_id = ? AND is_subscribed = 0 AND is_active = 1",
                           {*accountId_})
              .has_value();
      insertOwn(*database, *accountId_, label.empty() ? config_->getDefaultHighlighterName() : label, color, shared,
                !hasActive);
    });
  });
  if (kept)
    publish();
}

void HighlighterStore::makeActive(const std::string& guid)
{
  auto database = database_.lock();
  if (!database || !accountId_)
    return;
  bool changed = false;
  const bool kept = StoreWrites::attempt("The highlighter could not be chosen.", [&] {
    database->transaction([&] {
      if (!database->queryValue("SELECT 1 FROM highlighter WHERE guid = ? AND account_id = ? AND is_subscribed = 0",
                                {guid, *accountId_}))
        return;
      database->execute("UPDATE highlighter SET is_active = (guid = ?) WHERE account_id = ? AND is_subscribed = 0",
                        {guid, *accountId_});
      changed = true;
    });
  });
  if (kept && changed)
    publish();
}

void HighlighterStore::update(const std::string& guid, Field field, const LexivaneDatabase::Value& value)
{
  auto database = database_.lock();
  if (!database || !accountId_)
    return;
  const bool kept = StoreWrites::attempt("The highlighter could not be changed.", [&] {
    database->execute(updateStatement(field), {value, guid, *accountId_});
  });
  if (kept && database->changes() > 0)
    publish();
}

bool HighlighterStore::isOwn(LexivaneDatabase& database, const std::string& guid) const
{
  return database.queryValue("SELECT 1 FROM highlighter WHERE guid = ? AND account_id = ? AND is_subscribed = 0",
                             {guid, *accountId_})
      .has_value();
}

void HighlighterStore::removeRow(LexivaneDatabase& database, const std::string& guid)
{
  const bool wasActive = database
                             .queryValue("SELECT 1 FROM highlighter WHERE guid = ? AND account_id = ? AND is_active = 1",
                                         {guid, *accountId_})
                             .has_value();
  database.execute("DELETE FROM highlight WHERE account_id = ? AND highlighter_guid = ?", {*accountId_, guid});
  database.execute("DELETE FROM highlighter WHERE guid = ? AND account_id = ? AND is_subscribed = 0",
                   {guid, *accountId_});
  if (wasActive)
    database.execute("UPDATE highlighter SET is_active = 1 WHERE rowid = (SELECT min(rowid) FROM highlighter "
                     "WHERE account_id = ? AND is_subscribed = 0)",
                     {*accountId_});
}

void HighlighterStore::merge(const std::string& guid, const std::string& targetGuid)
{
  auto database = database_.lock();
  if (!database || !accountId_ || guid == targetGuid)
    return;
  bool changed = false;
  const bool kept = StoreWrites::attempt("The highlighters could not be merged.", [&] {
    database->transaction([&] {
      if (!isOwn(*database, guid) || !isOwn(*database, targetGuid))
        return;
      database->execute("UPDATE highlight SET highlighter_guid = ? WHERE account_id = ? AND highlighter_guid = ?",
                        {targetGuid, *accountId_, guid});
      removeRow(*database, guid);
      changed = true;
    });
  });
  if (kept && changed)
    publish();
}

void HighlighterStore::remove(const std::string& guid)
{
  auto database = database_.lock();
  if (!database || !accountId_)
    return;
  bool changed = false;
  const bool kept = StoreWrites::attempt("The highlighter could not be deleted.", [&] {
    database->transaction([&] {
      if (!isOwn(*database, guid))
        return;
      removeRow(*database, guid);
      changed = true;
    });
  });
  if (kept && changed)
    publish();
}

HighlighterStore::List HighlighterStore::load(LexivaneDatabase& database, const std::string& accountId)
{
  List list;
  const auto self = weak_from_this();
  for (const auto& row : database.query("SELECT guid, label, color, is_active, is_shared FROM highlighter "
                                        "WHERE account_id = ? AND is_subscribed = 0 ORDER BY rowid",
                                        {accountId}))
    list.push_back(std::make_shared<JQHighlighter>(
        JQHighlighter::Fields{textOf(row[0]), textOf(row[1]), color(row[2]), flag(row[3]), flag(row[4]), false}, self));
  const auto account = remote_->account(accountId);
  for (const auto& guid : account ? account->subscribedHighlighters : std::vector<std::string>{})
    for (const auto& row : database.query(
             "SELECT guid, label, color FROM highlighter WHERE guid = ? AND is_subscribed = 1", {guid}))
      list.push_back(std::make_shared<JQHighlighter>(
          JQHighlighter::Fields{textOf(row[0]), textOf(row[1]), color(row[2]), false, true, true}, self));
  return list;
}

void HighlighterStore::publish()
{
  auto database = database_.lock();
  list_.send(database && accountId_ ? load(*database, *accountId_) : List{});
}
