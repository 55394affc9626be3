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
  positions_.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i)
    positions_.emplace(records_[i].id, i);
}

std::size_t JQBookmarkCollection::position(const JQBookmarkToken& token) const
{
  const auto found = positions_.find(token.id());
  return found == positions_.end() ? records_.size() : found->second;
}

const JQBookmarkCollection::Record* JQBookmarkCollection::find(const JQBookmarkToken& token) const
{
  const auto at = position(token);
  return at < records_.size() ? &records_[at] : nullptr;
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
  // Positions in this collection give reading order; tokens it lacks go last. Each
  // token is looked up once, not at every comparison.
  struct Keyed {
    std::size_t rank;
    const Record* record;
    JQBookmarkToken token;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list.size());
  for (const auto& token : list) {
    const auto rank = position(token);
    keyed.push_back({rank, rank < records_.size() ? &records_[rank] : nullptr, token});
  }
  std::ranges::stable_sort(keyed, [&](const Keyed& a, const Keyed& b) {
    if (order == 1 && a.record && b.record &&
        a.record->marked.timeIntervalSince1970() != b.record->marked.timeIntervalSince1970())
      return a.record->marked.timeIntervalSince1970() > b.record->marked.timeIntervalSince1970();
    return a.rank < b.rank;
  });
  std::vector<JQBookmarkToken> sorted;
  sorted.reserve(keyed.size());
  for (const auto& each : keyed)
    sorted.push_back(each.token);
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

bool JQBookmarkCollection::deleteBookmark(const JQBookmarkToken& token)
{
  assertMainThread("JQBookmarkCollection::delete");
  if (!find(token))
    return false;
  const auto store = store_.lock();
  return store && store->deleteBookmark(bookId_, token.id());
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
