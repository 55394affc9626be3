#pragma once

#include "platform/lexivane/books/JQBookTextToken.h"
#include "platform/lexivane/books/JQBookmarkToken.h"
#include "platform/lexivane/books/JQFigureToken.h"
#include "platform/lexivane/books/JQHighlightToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FigureCollection;
class JQBookTextCollection;
class JQBookmarkCollection;
class JQHighlightCollection;

// Items of two collections merged into one list (JQCollectionUtil). Immutable; an
// index out of range, or of another kind, answers none.
class JQCombinedSortResults {
public:
  enum Kind : std::int32_t { annotation = 1, bookmark = 2, bookText = 3, figure = 4 };
  struct Item {
    Kind kind;
    std::int32_t id;
  };
  struct Sources {
    std::shared_ptr<JQBookTextCollection> text;
    std::shared_ptr<FigureCollection> figures;
    std::shared_ptr<JQHighlightCollection> highlights;
    std::shared_ptr<JQBookmarkCollection> bookmarks;
  };

  JQCombinedSortResults(std::vector<Item> items, Sources sources);

  std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
  // 1 annotation, 2 bookmark, 3 book text, 4 figure; 0 out of range.
  std::int32_t getKindAtIndex(std::int32_t index) const;
  std::optional<JQBookmarkToken> getBookmarkTokenAtIndex(std::int32_t index) const;
  std::optional<JQHighlightToken> getHighlightTokenAtIndex(std::int32_t index) const;
  std::optional<JQBookTextToken> getBookTextTokenAtIndex(std::int32_t index) const;
  std::optional<JQFigureToken> getFigureTokenAtIndex(std::int32_t index) const;
  std::shared_ptr<JQBookTextCollection> getBookTextCollection() const { return sources_.text; }
  std::shared_ptr<FigureCollection> getFigureCollection() const { return sources_.figures; }

private:
  std::optional<std::int32_t> idAt(std::int32_t index, Kind kind) const;

  std::vector<Item> items_;
  Sources sources_;
};
