#include "platform/lexivane/books/JQCollectionUtil.h"

#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQCombinedSortResults.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Grouping.h"

#include <algorithm>
#include <optional>

namespace {

struct Placed {
  JQCombinedSortResults::Item item;
  std::optional<JQBookLocation> location; // none sorts last
  int rank;                               // which input comes first at one place
  std::size_t order;                      // the item's place in its input
};

std::vector<JQCombinedSortResults::Item> merged(std::vector<Placed> placed)
{
  std::ranges::stable_sort(placed, [](const Placed& a, const Placed& b) {
    if (a.location.has_value() != b.location.has_value())
      return a.location.has_value();
    if (a.location) {
      const auto order = a.location->compare(b.location);
      if (order != 1)
        return order == 0;
    }
    if (a.rank != b.rank)
      return a.rank < b.rank;
    return a.order < b.order;
  });
  std::vector<JQCombinedSortResults::Item> items;
  items.reserve(placed.size());
  for (const auto& entry : placed)
    items.push_back(entry.item);
  return items;
}

} // namespace

JQCombinedSortResults::JQCombinedSortResults(std::vector<Item> items, Sources sources)
    : items_(std::move(items)), sources_(std::move(sources))
{
}

std::int32_t JQCombinedSortResults::getKindAtIndex(std::int32_t index) const
{
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].kind : 0;
}

std::optional<std::int32_t> JQCombinedSortResults::idAt(std::int32_t index, Kind kind) const
{
  if (getKindAtIndex(index) != kind)
    return std::nullopt;
  return items_[static_cast<std::size_t>(index)].id;
}

std::optional<JQBookmarkToken> JQCombinedSortResults::getBookmarkTokenAtIndex(std::int32_t index) const
{
  const auto id = idAt(index, bookmark);
  return id ? std::optional(JQBookmarkToken(*id)) : std::nullopt;
}

std::optional<JQHighlightToken> JQCombinedSortResults::getHighlightTokenAtIndex(std::int32_t index) const
{
  const auto id = idAt(index, annotation);
  return id ? std::optional(JQHighlightToken(*id)) : std::nullopt;
}

std::optional<JQBookTextToken> JQCombinedSortResults::getBookTextTokenAtIndex(std::int32_t index) const
{
  const auto id = idAt(index, bookText);
  return id ? std::optional(JQBookTextToken(*id)) : std::nullopt;
}

std::optional<JQFigureToken> JQCombinedSortResults::getFigureTokenAtIndex(std::int32_t index) const
{
  const auto id = idAt(index, figure);
  return id ? std::optional(JQFigureToken{*id}) : std::nullopt;
}

std::shared_ptr<JQCombinedSortResults> JQCollectionUtil::combinedSortContent(
    const std::shared_ptr<JQBookTextCollection>& text, const std::shared_ptr<FigureCollection>& figures, std::int32_t)
{
  if (!text && !figures)
    return nullptr;
  std::vector<Placed> placed;
  placed.reserve(std::size_t((text ? text->count() : 0) + (figures ? figures->count() : 0)));
  if (text)
    for (const auto& token : text->tokens())
      placed.push_back({{JQCombinedSortResults::bookText, token.id()}, text->getBookLocation(token), 0, placed.size()});
  if (figures)
    for (const auto& token : figures->tokens())
      placed.push_back({{JQCombinedSortResults::figure, token.id}, figures->bookLocation(token), 1, placed.size()});
  return std::make_shared<JQCombinedSortResults>(merged(std::move(placed)),
                                                 JQCombinedSortResults::Sources{text, figures, nullptr, nullptr});
}

std::shared_ptr<JQCombinedSortResults>
JQCollectionUtil::combinedSortNotes(const std::shared_ptr<JQHighlightCollection>& highlights,
                                    const std::shared_ptr<JQBookmarkCollection>& bookmarks, std::int32_t)
{
  if (!highlights && !bookmarks)
    return nullptr;
  std::vector<Placed> placed;
  const auto highlightTokens = highlights ? highlights->tokens() : std::vector<JQHighlightToken>();
  placed.reserve((bookmarks ? bookmarks->records().size() : 0) + highlightTokens.size());
  if (bookmarks)
    for (const auto& token : bookmarks->tokens())
      placed.push_back({{JQCombinedSortResults::bookmark, token.id()}, bookmarks->getBookLocation(token), 0, placed.size()});
  if (highlights)
    for (const auto& token : highlightTokens)
      placed.push_back(
          {{JQCombinedSortResults::annotation, token.id()}, highlights->getBookLocation(token), 1, placed.size()});
  return std::make_shared<JQCombinedSortResults>(merged(std::move(placed)),
                                                 JQCombinedSortResults::Sources{nullptr, nullptr, highlights, bookmarks});
}

std::vector<JQTableOfContentsFigureGroup>
JQCollectionUtil::groupFiguresByTOC(const std::shared_ptr<JQTableOfContentsCollection>& toc,
                                    const std::vector<JQTableOfContentsToken>& tocTokens,
                                    const std::shared_ptr<FigureCollection>& figures,
                                    const std::vector<JQFigureToken>& figureTokens)
{
  std::vector<std::optional<JQBookLocation>> entries;
  entries.reserve(tocTokens.size());
  for (const auto& token : tocTokens)
    entries.push_back(toc ? toc->getBookLocation(token) : std::nullopt);
  // Figures without a location cannot be placed and are left out.
  std::vector<JQBookLocation> starts;
  std::vector<JQFigureToken> placed;
  for (const auto& token : figureTokens)
    if (const auto location = figures ? figures->bookLocation(token) : std::nullopt) {
      starts.push_back(*location);
      placed.push_back(token);
    }
  const auto members = Grouping::byLocation(entries, starts);
  std::vector<JQTableOfContentsFigureGroup> groups;
  groups.reserve(tocTokens.size());
  for (std::size_t i = 0; i < tocTokens.size(); ++i) {
    JQTableOfContentsFigureGroup group{tocTokens[i], {}};
    for (const auto index : members[i])
      group.figureTokens.push_back(placed[index]);
    groups.push_back(std::move(group));
  }
  return groups;
}
