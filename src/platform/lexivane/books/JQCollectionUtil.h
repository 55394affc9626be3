#pragma once

#include "platform/lexivane/books/JQFigureToken.h"
#include "platform/lexivane/books/JQTableOfContentsFigureGroup.h"
#include "platform/lexivane/books/JQTableOfContentsToken.h"

#include <cstdint>
#include <memory>
#include <vector>

class FigureCollection;
class JQBookTextCollection;
class JQBookmarkCollection;
class JQCombinedSortResults;
class JQHighlightCollection;
class JQTableOfContentsCollection;

// Merging and grouping of a book's collections for lists that show them together.
class JQCollectionUtil {
public:
  // Text hits and figures in reading order, text first at the same place; either may be
  // absent, none when both are.
  static std::shared_ptr<JQCombinedSortResults> combinedSortContent(const std::shared_ptr<JQBookTextCollection>& text,
                                                                    const std::shared_ptr<FigureCollection>& figures,
                                                                    std::int32_t option);
  // Highlights and bookmarks in reading order, bookmarks first at the same place;
  // either may be absent, none when both are.
  static std::shared_ptr<JQCombinedSortResults>
  combinedSortNotes(const std::shared_ptr<JQHighlightCollection>& highlights,
                    const std::shared_ptr<JQBookmarkCollection>& bookmarks, std::int32_t option);
  // One group per given entry, in the given order, empty ones included: a figure goes to
  // the last entry at or before it, one before every located entry to the first.
  static std::vector<JQTableOfContentsFigureGroup>
  groupFiguresByTOC(const std::shared_ptr<JQTableOfContentsCollection>& toc,
                    const std::vector<JQTableOfContentsToken>& tocTokens,
                    const std::shared_ptr<FigureCollection>& figures, const std::vector<JQFigureToken>& figureTokens);
  static std::vector<JQTableOfContentsFigureGroup>
  groupFigures(const std::shared_ptr<JQTableOfContentsCollection>& toc,
               const std::vector<JQTableOfContentsToken>& tocTokens, const std::shared_ptr<FigureCollection>& figures,
               const std::vector<JQFigureToken>& figureTokens)
  {
    return groupFiguresByTOC(toc, tocTokens, figures, figureTokens);
  }
};
