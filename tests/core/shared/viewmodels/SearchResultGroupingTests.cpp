#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"

#include "core/shared/viewmodels/BookSearchResultSection.h"
#include "core/shared/viewmodels/ContentLookupBrowserViewModel.h"
#include "core/shared/viewmodels/RecentSearchesResultSection.h"
#include "core/shared/viewmodels/SearchHitViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/reactive/Driver.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A hit of the test's choosing: only its place matters here.
class PlacedHit : public SearchHitViewModel {
public:
  explicit PlacedHit(std::optional<std::int64_t> offset)
      : SearchHitViewModel(nullptr, JQBookTextToken(0), nullptr, "term"),
        place(offset ? std::optional<JQBookLocation>(figureAt(0, *offset)) : std::nullopt)
  {
  }
  std::optional<JQBookLocation> location() const override { return place; }
  std::optional<JQBookLocation> place;
};

// Entries of one spine at the given offsets; none: an entry without a location.
IntegratedBookSearchViewModel::TocItems entries(const std::vector<std::optional<std::int64_t>>& starts)
{
  auto navigation = std::make_shared<BookNavigation>();
  for (std::size_t i = 0; i < starts.size(); ++i) {
    BookNavigation::Entry entry;
    entry.title = "C" + std::to_string(i + 1);
    if (starts[i])
      entry.location = figureAt(0, *starts[i]);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(std::int32_t(i + 1));
  }
  navigation->hasTableOfContents = true;
  const auto toc = std::make_shared<JQTableOfContentsCollection>(navigation, nullptr);
  IntegratedBookSearchViewModel::TocItems items;
  for (const auto& token : toc->tokens(1))
    items.push_back(std::make_shared<TableOfContentsItemViewModel>(toc, token));
  return items;
}

IntegratedBookSearchViewModel::Hits hitsAt(const std::vector<std::optional<std::int64_t>>& offsets)
{
  IntegratedBookSearchViewModel::Hits hits;
  for (const auto& offset : offsets)
    hits.push_back(std::make_shared<PlacedHit>(offset));
  return hits;
}

// "C1:2 0 1" is a heading of two hits followed by the hits of input positions 0 and 1.
std::string describe(const std::vector<SearchResultRow>& rows)
{
  std::string text;
  for (const auto& row : rows) {
    if (const auto* heading = std::get_if<ChapterHeadingRow>(&row))
      text += (text.empty() ? "" : " ") + heading->title + ":" + std::to_string(heading->count);
    else
      text += " " + std::to_string(std::get<SearchHitRow>(row).resultIndex);
  }
  return text;
}

std::shared_ptr<IntegratedBookSearchViewModel> model()
{
  return IntegratedBookSearchViewModel::make(std::make_shared<FakeFigureBook>(),
                                             Driver<IntegratedBookSearchViewModel::TocItems>::just(), "b");
}

TEST(SearchResultGrouping, HitsFallUnderTheChapterThatStartsBeforeThem)
{
  using Offsets = std::vector<std::optional<std::int64_t>>;
  struct Case {
    const char* name;
    Offsets chapters;
    Offsets hits;
    std::string rows;
  };
  const Case cases[] = {
      {"three chapters", {10, 20, 30}, {5, 12, 20, 35}, "C1:2 0 1 C2:1 2 C3:1 3"},
      {"one entry: no headings", {10}, {5, 12, 20}, " 0 1 2"},
      {"no entries", {}, {5}, " 0"},
      {"no hits", {10, 20}, {}, ""},
      {"a hit at an entry's start goes to that entry", {10, 20}, {20}, "C2:1 0"},
      {"a part and its first chapter at one place", {10, 10, 30}, {12, 31}, "C2:1 0 C3:1 1"},
      {"an entry without location: the one before takes nothing", {10, std::nullopt, 30}, {12, 25, 35},
       "C2:2 0 1 C3:1 2"},
      {"a hit without location falls under the first entry", {10, 20}, {std::nullopt}, "C1:1 0"},
      {"chapters without hits get no heading", {10, 20, 30, 40}, {45}, "C4:1 0"},
  };
  const auto searchModel = model();
  for (const auto& c : cases)
    EXPECT_EQ(describe(searchModel->interleaveChapterHeadings(hitsAt(c.hits), entries(c.chapters))), c.rows)
        << c.name;
}

TEST(SearchResultGrouping, SectionsTakeTheirHeadingsCounts)
{
  const auto searchModel = model();
  const auto hits = hitsAt({5, 12, 20, 35});
  searchModel->groupContentResults(searchModel->interleaveChapterHeadings(hits, entries({10, 20, 30})));
  const auto sections = searchModel->_groupedContentResults.value();
  ASSERT_EQ(sections.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sections[i].sectionIndex, i);
    EXPECT_EQ(sections[i].title, "C" + std::to_string(i + 1));
    EXPECT_TRUE(sections[i].isExpanded);
  }
  EXPECT_EQ(sections[0].rows.size(), 2u);
  EXPECT_EQ(sections[0].rows[1], hits[1]);
  EXPECT_EQ(sections[2].numRows, 1);

  // Without headings: one untitled section of every hit.
  searchModel->groupContentResults(searchModel->interleaveChapterHeadings(hits, entries({10})));
  const auto untitled = searchModel->_groupedContentResults.value();
  ASSERT_EQ(untitled.size(), 1u);
  EXPECT_EQ(untitled[0].title, " ");
  EXPECT_EQ(untitled[0].numRows, 4);
  EXPECT_EQ(untitled[0].rows.size(), 4u);

  searchModel->groupContentResults({});
  EXPECT_TRUE(searchModel->_groupedContentResults.value().empty());
}

TEST(SearchResultSections, ASectionMadeAgainFromItsItemsKeepsItsHeader)
{
  const BookSearchResultSection results("Chapter 1", model()->interleaveChapterHeadings(hitsAt({5, 12}), entries({10})));
  const BookSearchResultSection remade(results, {results.items.front()});
  EXPECT_EQ(remade.header, "Chapter 1");
  EXPECT_EQ(describe(remade.items), " 0");
  const RecentSearchesResultSection recent("Recent Searches", {"tide", "reef"});
  const RecentSearchesResultSection trimmed(recent, {"reef"});
  EXPECT_EQ(trimmed.header, "Recent Searches");
  EXPECT_EQ(trimmed.items, std::vector<std::string>{"reef"});
}

TEST(ContentLookupBrowser, StartsOffAtNoHitWithTheHitsItsRequestCarries)
{
  const auto hits = hitsAt({3, 7});
  BookSearchParms request;
  request.terms = "tide";
  request.searchHits = hits;
  request.selectedResult = 1;
  ContentLookupBrowserViewModel browser(request);
  EXPECT_EQ(browser._contentLookupBrowserState.value(), ContentLookupBrowserState::off);
  EXPECT_EQ(browser._selectedItemIndex.value(), std::nullopt);
  EXPECT_EQ(browser._searchHits.value(), hits);
  EXPECT_EQ(browser.bookSearchParms->terms, "tide");
  EXPECT_TRUE(ContentLookupBrowserViewModel(std::nullopt)._searchHits.value().empty()) << "no request, no hits";
}

} // namespace
