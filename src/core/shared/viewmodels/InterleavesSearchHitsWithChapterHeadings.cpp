#include "core/shared/viewmodels/InterleavesSearchHitsWithChapterHeadings.h"

#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"

namespace {

// The framework's answer when the item's start lies after the hit.
constexpr std::int32_t after = 2;

void appendChapter(std::vector<SearchResultRow>& rows, const std::string& title,
                   const InterleavesSearchHitsWithChapterHeadings::Hits& hits, std::size_t first, std::size_t end)
{
  if (end == first)
    return;
  rows.emplace_back(ChapterHeadingRow{title, int(end - first)});
  for (std::size_t i = first; i < end; ++i)
    rows.emplace_back(SearchHitRow{hits[i], int(i)});
}

} // namespace

std::vector<SearchResultRow>
InterleavesSearchHitsWithChapterHeadings::interleaveChapterHeadings(const Hits& hits, const TocItems& tocItems) const
{
  std::vector<SearchResultRow> rows;
  if (tocItems.size() < 2) {
    rows.reserve(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
      rows.emplace_back(SearchHitRow{hits[i], int(i)});
    return rows;
  }
  if (hits.empty())
    return rows;
  rows.reserve(hits.size() + tocItems.size());
  std::size_t p = 0;
  for (std::size_t t = 0; t + 1 < tocItems.size(); ++t) {
    const std::size_t first = p;
    const auto next = tocItems[t + 1]->location();
    if (next)
      while (p < hits.size() && next->compare(hits[p]->location()) == after)
        ++p;
    appendChapter(rows, tocItems[t]->title(), hits, first, p);
  }
  appendChapter(rows, tocItems.back()->title(), hits, p, hits.size());
  return rows;
}
