#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Book;
class LexivaneDatabase;

// One account's recent searches: in tables of contents, inside each book, and across
// the library's content. A push trims the query, ignores a blank one, moves an equal
// query to the front and keeps at most 50 per list (book searches per book). A read
// gives the newest first, at most `max`; nothing for `max` <= 0. Nothing here throws: a
// failing store is logged, drops the push and reads as empty.
class UserDataStore {
public:
  static constexpr int keptPerList = 50;

  UserDataStore(std::weak_ptr<LexivaneDatabase> database, std::string accountId, std::function<Date()> clock);

  void pushTocSearch(const std::string& query);
  void pushBookSearch(const std::string& query, const std::shared_ptr<Book>& book);
  void pushLibraryContentSearch(const std::string& query);
  std::vector<std::string> recentTocSearches(std::int32_t max) const;
  std::vector<std::string> recentBookSearches(std::int32_t max, const std::shared_ptr<Book>& book) const;
  std::vector<std::string> recentLibraryContentSearches(std::int32_t max) const;

private:
  void push(const char* scope, const std::string& bookId, const std::string& query);
  std::vector<std::string> recent(const char* scope, const std::string& bookId, std::int32_t max) const;

  std::weak_ptr<LexivaneDatabase> database_;
  std::string accountId_;
  std::function<Date()> clock_;
};
