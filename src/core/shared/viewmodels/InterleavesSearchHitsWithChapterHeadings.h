#pragma once

#include "core/shared/viewmodels/SearchResultRow.h"

#include <memory>
#include <vector>

class SearchHitViewModelProtocol;
class TableOfContentsItemViewModel;

// Puts hits in book order under the headings of the table of contents: each hit goes to
// the last entry that starts before it (an entry whose successor has no location takes
// none), hits before the second entry to the first. A chapter without hits gets no
// heading; with fewer than two entries the hits stand alone. One pass: every hit is
// compared once, with the start of the entry after its candidate chapter.
class InterleavesSearchHitsWithChapterHeadings {
public:
  using Hits = std::vector<std::shared_ptr<SearchHitViewModelProtocol>>;
  using TocItems = std::vector<std::shared_ptr<TableOfContentsItemViewModel>>;

  std::vector<SearchResultRow> interleaveChapterHeadings(const Hits& hits, const TocItems& tocItems) const;

protected:
  ~InterleavesSearchHitsWithChapterHeadings() = default;
};
