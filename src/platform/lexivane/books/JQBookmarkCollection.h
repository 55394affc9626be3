#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookmarkToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class AnnotationStore;
class JQBookSearchTermLocator;

// A book's bookmarks of one kind at one moment, in reading order. Immutable: a deletion
// reaches the observers as a new collection. An unknown token answers none.
class JQBookmarkCollection {
public:
  struct Record {
    std::int32_t id = 0;
    JQBookLocation location;
    std::string pageLabel;
    Date marked;
  };

  JQBookmarkCollection(std::string bookId, std::int32_t kind, std::vector<Record> records,
                       std::weak_ptr<AnnotationStore> store, std::vector<std::string> searchTerms = {});

  std::int32_t kind() const { return kind_; }
  std::vector<JQBookmarkToken> tokens() const;
  // 0: reading order, 1: newest first (reading order among equals).
  std::vector<JQBookmarkToken> sort(std::int32_t order, const std::vector<JQBookmarkToken>& list) const;
  std::optional<JQBookLocation> getBookLocation(const JQBookmarkToken& token) const;
  std::optional<Date> getMarkedDate(const JQBookmarkToken& token) const;
  // `delete:`, a keyword in C++.
  // False when the bookmark stays (one that is gone already, a failed write).
  bool deleteBookmark(const JQBookmarkToken& token);
  std::shared_ptr<JQBookSearchTermLocator> getSearchTermLocator() const;

  const std::vector<Record>& records() const { return records_; }
  // The bookmarks whose chapter title or page label holds the normalised query, as
  // search finds it; its term locator finds the query.
  std::shared_ptr<JQBookmarkCollection>
  matching(const std::string& query, const std::function<std::string(const JQBookLocation&)>& chapterTitle) const;

private:
  const Record* find(const JQBookmarkToken& token) const;
  // A token's place in `records_`, or its size when the collection lacks it.
  std::size_t position(const JQBookmarkToken& token) const;

  std::string bookId_;
  std::int32_t kind_;
  std::vector<Record> records_;
  std::weak_ptr<AnnotationStore> store_;
  std::vector<std::string> searchTerms_;
  // Each id's first place in `records_`: lists of hundreds are sorted and read row by row.
  std::unordered_map<std::int32_t, std::size_t> positions_;
};
