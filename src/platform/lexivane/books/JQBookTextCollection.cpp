#include "platform/lexivane/books/JQBookTextCollection.h"

#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/TextSearch.h"

#include <algorithm>
#include <utility>

JQBookTextCollection::JQBookTextCollection(std::shared_ptr<const BookText> book, std::vector<Hit> hits,
                                           std::string searchTerms)
    : book_(std::move(book)), hits_(std::move(hits)), searchTerms_(std::move(searchTerms))
{
}

const JQBookTextCollection::Hit* JQBookTextCollection::find(const JQBookTextToken& token) const
{
  if (token.id() < 0 || token.id() >= count())
    return nullptr;
  return &hits_[static_cast<std::size_t>(token.id())];
}

std::vector<JQBookTextToken> JQBookTextCollection::tokens() const
{
  std::vector<JQBookTextToken> tokens;
  tokens.reserve(hits_.size());
  for (std::int32_t id = 0; id < count(); ++id)
    tokens.emplace_back(id);
  return tokens;
}

std::string JQBookTextCollection::getText(const JQBookTextToken& token) const
{
  const auto* hit = find(token);
  const auto* chapter = hit ? book_->chapter(hit->spine) : nullptr;
  return chapter ? TextSearch::sentenceAround(chapter->text, hit->start, hit->end) : "";
}

std::optional<JQBookLocation> JQBookTextCollection::getBookLocation(const JQBookTextToken& token) const
{
  const auto* hit = find(token);
  return hit ? book_->location(hit->spine, hit->start) : std::nullopt;
}

std::shared_ptr<JQBookSearchTermLocator> JQBookTextCollection::getBookTextTermLocator() const
{
  return std::make_shared<JQBookSearchTermLocator>(std::vector<std::string>{searchTerms_});
}

namespace BookSearch {

std::vector<JQBookTextCollection::Hit> find(const BookText& book, const std::string& normalisedQuery,
                                            const std::vector<JQBookTextCollection::Hit>& within)
{
  const auto query = TextSearch::foldQuery(normalisedQuery);
  if (query.empty())
    return {};
  // Gathered in a buffer each worker keeps, then handed out at their exact size: a common
  // word has tens of thousands of hits, and growing fresh memory for them costs more
  // than finding them.
  thread_local std::vector<JQBookTextCollection::Hit> found;
  thread_local std::vector<std::pair<std::int64_t, std::int64_t>> inChapter;
  found.clear();
  for (const auto& chapter : book.chapters) {
    TextSearch::find(chapter->text, query, inChapter);
    for (const auto& [start, end] : inChapter) {
      const JQBookTextCollection::Hit hit{chapter->spineIndex, start, end};
      const bool wanted = within.empty() || std::ranges::any_of(within, [&](const auto& range) {
                            return range.spine == hit.spine && hit.start >= range.start && hit.start <= range.end;
                          });
      if (wanted)
        found.push_back(hit);
    }
  }
  return {found.begin(), found.end()};
}

} // namespace BookSearch
