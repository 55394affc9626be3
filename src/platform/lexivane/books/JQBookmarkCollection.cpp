#include "platform/lexivane/books/JQBookmarkCollection.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/AnnotationStore.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/content/TextSearch.h"

#include <algorithm>
#include <utility>

JQBookmarkCollection::JQBookmarkCollection(std::string bookId, std::int32_t kind, std::vector<Record> records,
                                           std::weak_ptr<AnnotationStore> store, std::vector<std::string> searchTerms)
    : bookId_(std::move(bookId)), kind_(kind), records_(std::move(records)), store_(std::move(store)),
      searchTerms_(std::move(searchTerms))
{
}

const JQBookmarkCollection::Record* JQBookmarkCollection::find(const JQBookmarkToken& token) const
{
  const auto found = std::ranges::find(records_, token.id(), &Record::id);
  return found == records_.end() ? nullptr : &*found;
}

std::vector<JQBookmarkToken> JQBookmarkCollection::tokens() const
{
  std::vector<JQBookmarkToken> tokens;
  tokens.reserve(records_.size());
  for (const auto& record : records_)
    tokens.emplace_back(record.id);
  return tokens;
}

std::vector<JQBookmarkToken> JQBookmarkCollection::sort(std::int32_t order, const std::vector<JQBookmarkToken>& list) const
{
  // Positions in this collection give reading order; tokens it lacks go last.
  const auto rank = [&](const JQBookmarkToken& token) {
    const auto found = std::ranges::find(records_, token.id(), &Record::id);
    return static_cast<std::size_t>(found - records_.begin());
  };
  auto sorted = list;
  std::ranges::stable_sort(sorted, [&](const JQBookmarkToken& a, const JQBookmarkToken& b) {
    if (order == 1) {
      const auto* first = find(a);
      const auto* second = find(b);
      if (first && second && first->marked.timeIntervalSince1970() != second->marked.timeIntervalSince1970())
        return first->marked.timeIntervalSince1970() > second->marked.timeIntervalSince1970();
    }
    return rank(a) < rank(b);
  });
  return sorted;
}

std::optional<JQBookLocation> JQBookmarkCollection::getBookLocation(const JQBookmarkToken& token) const
{
  const auto* record = find(token);
  return record ? std::optional(record->location) : std::nullopt;
}

std::optional<Date> JQBookmarkCollection::getMarkedDate(const JQBookmarkToken& token) const
{
  const auto* record = find(token);
  return record ? std::optional(record->marked) : std::nullopt;
}

void JQBookmarkCollection::deleteBookmark(const JQBookmarkToken& token)
{
  assertMainThread("JQBookmarkCollection::delete");
  if (!find(token))
    return;
  if (const auto store = store_.lock())
    store->deleteBookmark(bookId_, token.id());
}

std::shared_ptr<JQBookSearchTermLocator> JQBookmarkCollection::getSearchTermLocator() const
{
  return std::make_shared<JQBookSearchTermLocator>(searchTerms_);
}

std::shared_ptr<JQBookmarkCollection>
JQBookmarkCollection::matching(const std::string& query,
                               const std::function<std::string(const JQBookLocation&)>& chapterTitle) const
{
  const auto folded = TextSearch::foldQuery(query);
  std::vector<Record> kept;
  for (const auto& record : records_)
    if (TextSearch::contains(record.pageLabel, folded) || TextSearch::contains(chapterTitle(record.location), folded))
      kept.push_back(record);
  return std::make_shared<JQBookmarkCollection>(bookId_, kind_, std::move(kept), store_,
                                                std::vector<std::string>{query});
}
