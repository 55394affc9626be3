#include "platform/lexivane/books/UserDataStore.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/logging/OSLog.h"

#include <utility>

namespace {

std::string trimmed(const std::string& query)
{
  const auto begin = query.find_first_not_of(" \t\r\n\f\v");
  if (begin == std::string::npos)
    return "";
  return query.substr(begin, query.find_last_not_of(" \t\r\n\f\v") - begin + 1);
}

} // namespace

UserDataStore::UserDataStore(std::weak_ptr<LexivaneDatabase> database, std::string accountId,
                             std::function<Date()> clock)
    : database_(std::move(database)), accountId_(std::move(accountId)), clock_(std::move(clock))
{
}

void UserDataStore::pushTocSearch(const std::string& query)
{
  push("toc", "", query);
}

void UserDataStore::pushBookSearch(const std::string& query, const std::shared_ptr<Book>& book)
{
  if (book)
    push("book", book->id(), query);
}

void UserDataStore::pushLibraryContentSearch(const std::string& query)
{
  push("library", "", query);
}

std::vector<std::string> UserDataStore::recentTocSearches(std::int32_t max) const
{
  return recent("toc", "", max);
}

std::vector<std::string> UserDataStore::recentBookSearches(std::int32_t max, const std::shared_ptr<Book>& book) const
{
  return book ? recent("book", book->id(), max) : std::vector<std::string>{};
}

std::vector<std::string> UserDataStore::recentLibraryContentSearches(std::int32_t max) const
{
  return recent("library", "", max);
}

void UserDataStore::push(const char* scope, const std::string& bookId, const std::string& query)
{
  assertMainThread("UserDataStore::push");
  const auto text = trimmed(query);
  const auto database = database_.lock();
  if (text.empty() || !database)
    return;
  const std::vector<LexivaneDatabase::Value> list = {accountId_, std::string(scope), bookId};
  try {
    database->transaction([&] {
      database->execute("DELETE FROM recent_search WHERE account_id = ? AND scope = ? AND book_id = ? AND query = ?",
                        {accountId_, std::string(scope), bookId, text});
      database->execute("INSERT INTO recent_search (account_id, scope, book_id, query, used_at) VALUES (?, ?, ?, ?, ?)",
                        {accountId_, std::string(scope), bookId, text, clock_().timeIntervalSince1970()});
      database->execute("DELETE FROM recent_search WHERE account_id = ?1 AND scope = ?2 AND book_id = ?3 AND id NOT IN "
                        "(SELECT id FROM recent_search WHERE account_id = ?1 AND scope = ?2 AND book_id = ?3 "
                        "ORDER BY id DESC LIMIT ?4)",
                        {accountId_, std::string(scope), bookId, std::int64_t{keptPerList}});
    });
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Keeping a recent search failed: %s", error.message());
  }
}

std::vector<std::string> UserDataStore::recent(const char* scope, const std::string& bookId, std::int32_t max) const
{
  assertMainThread("UserDataStore::recent");
  std::vector<std::string> queries;
  const auto database = database_.lock();
  if (max <= 0 || !database)
    return queries;
  try {
    for (const auto& row : database->query("SELECT query FROM recent_search WHERE account_id = ? AND scope = ? AND "
                                           "book_id = ? ORDER BY id DESC LIMIT ?",
                                           {accountId_, std::string(scope), bookId, std::int64_t{max}}))
      if (const auto* text = std::get_if<std::string>(&row.at(0)))
        queries.push_back(*text);
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Reading recent searches failed: %s", error.message());
  }
  return queries;
}
