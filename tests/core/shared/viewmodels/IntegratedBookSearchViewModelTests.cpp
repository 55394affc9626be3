#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FigureSearchHitViewModel.h"
#include "core/shared/viewmodels/SearchHitViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/WorkbookSearchHitViewModel.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "support/lexivane/FakeFigures.h"
#include "support/lexivane/ReadableBook.h"

#include <gtest/gtest.h>

namespace {

void settleSearch() { VirtualScheduler::current().runUntilIdle(); }

// A book whose search answers what the test sets, after `delay` seconds.
class AnsweringBook final : public MockBook {
public:
  AnsweringBook() : MockBook(true, nullptr) {}
  std::shared_ptr<JQBookSearchResults> answer;
  bool fails = false;
  int tocLoads = 0;
  std::vector<std::string> searched;

  using MockBook::loadTableOfContents;
  using MockBook::search;
  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges&) override
  {
    ++tocLoads;
    co_return nullptr;
  }
  Task<std::shared_ptr<JQBookSearchResults>> search(const std::string& term, JQSearchOptionEnum,
                                                    const TextRanges&) override
  {
    searched.push_back(term);
    co_await Task<>::sleep(0.1);
    if (fails)
      throw LexivaneError::notFound("search failed");
    co_return answer;
  }
};

struct Outcome {
  std::optional<int> content, figures, workbook;
  BookSearchScreen screen;
  std::optional<SearchResultsTab> tab;
};

Outcome outcome(const IntegratedBookSearchViewModel& model)
{
  return {model._totalContentResults.value(), model._totalFigureResults.value(), model._totalWorkbookResults.value(),
          model._bookSearchScreen.value(), model._currentTab.value()};
}

class InBookSearch : public testing::Test {
protected:
  std::shared_ptr<BookViewModel> book = std::make_shared<BookViewModel>(
      ReadableBooks::shared().book("9780000000019", "The Book of Tides"));
  std::shared_ptr<IntegratedBookSearchViewModel> model = [this] {
    const auto made = book->integratedBookSearchViewModel();
    made->setActive(true);
    settleSearch();
    return made;
  }();

  Outcome search(const std::string& term, std::optional<SearchResultsTab> preferred = std::nullopt)
  {
    model->startContentSearch(term, preferred);
    settleSearch();
    return outcome(*model);
  }
};

TEST_F(InBookSearch, ContentHitsStandUnderTheirChaptersWithTheTotals)
{
  const auto found = search("tide");
  ASSERT_TRUE(found.content && found.figures && found.workbook);
  EXPECT_GT(*found.content, 3);
  EXPECT_EQ(found.screen, BookSearchScreen::bookContentResults);
  EXPECT_EQ(found.tab, SearchResultsTab::content);
  EXPECT_EQ(model->_bookSearchState.value(), BookSearchState::finishedSearching);
  EXPECT_TRUE(model->_bookSearchCompleted.value());

  const auto rows = model->_formattedSearchResults.value();
  ASSERT_TRUE(rows && !rows->empty());
  ASSERT_TRUE(std::holds_alternative<ChapterHeadingRow>(rows->front()));
  int hitRows = 0;
  for (const auto& row : *rows)
    hitRows += std::holds_alternative<SearchHitRow>(row);
  EXPECT_EQ(hitRows, *found.content);
  std::size_t grouped = 0;
  for (const auto& section : model->_groupedContentResults.value())
    grouped += section.rows.size();
  EXPECT_EQ(grouped, std::size_t(*found.content));
  const auto& first = std::dynamic_pointer_cast<SearchHitViewModel>(model->_searchHits.value().front());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->searchTerms, "tide");
  EXPECT_NE(first->text().find("ide"), std::string::npos) << first->text();
  std::string joined;
  bool marked = false;
  for (const auto& [text, term] : first->textWithLocatedTerms()) {
    joined += text;
    marked |= !term.empty();
  }
  EXPECT_EQ(joined, first->text());
  EXPECT_TRUE(marked);
}

TEST_F(InBookSearch, TotalsChooseTheScreenAndTab)
{
  const auto nothing = search("qqxzvw");
  EXPECT_EQ(nothing.content, 0);
  EXPECT_EQ(nothing.figures, 0);
  EXPECT_EQ(nothing.workbook, 0);
  EXPECT_EQ(nothing.screen, BookSearchScreen::nullResults);
  EXPECT_EQ(nothing.tab, SearchResultsTab::content);

  const auto preferred = search("tide", SearchResultsTab::workbook);
  EXPECT_EQ(preferred.screen, BookSearchScreen::bookContentResults);
  EXPECT_EQ(preferred.tab, SearchResultsTab::workbook);
}

TEST_F(InBookSearch, OnlyTheLatestOfTwoQuickSearchesPublishes)
{
  const auto alone = search("anemone");
  model->startContentSearch("tide", std::nullopt);
  model->startContentSearch("anemone", std::nullopt);
  EXPECT_FALSE(model->_currentTab.value()) << "a new search clears the tab at once";
  EXPECT_FALSE(model->_totalContentResults.value());
  settleSearch();
  const auto latest = outcome(*model);
  EXPECT_EQ(latest.content, alone.content);
  for (const auto& hit : model->_searchHits.value())
    EXPECT_EQ(std::dynamic_pointer_cast<SearchHitViewModel>(hit)->searchTerms, "anemone");
}

TEST(InBookSearchRun, ASearchWithoutAnswerEndsWithoutTotals)
{
  for (bool fails : {false, true}) {
    const auto book = std::make_shared<AnsweringBook>();
    book->fails = fails;
    const auto model =
        IntegratedBookSearchViewModel::make(book, Driver<IntegratedBookSearchViewModel::TocItems>::just(), "b");
    std::vector<bool> completions;
    const auto watching = model->bookSearchCompleted().subscribe([&](bool done) { completions.push_back(done); });
    model->startContentSearch("tide", std::nullopt);
    EXPECT_EQ(model->_bookSearchState.value(), BookSearchState::searching);
    settleSearch();
    EXPECT_EQ(completions, (std::vector<bool>{false, false, true})) << fails;
    EXPECT_EQ(model->_bookSearchState.value(), BookSearchState::finishedSearching);
    EXPECT_FALSE(model->_totalContentResults.value());
    EXPECT_FALSE(model->_currentTab.value());
    EXPECT_EQ(model->_bookSearchScreen.value(), BookSearchScreen::recentSearches);
    watching.dispose();
  }
}

TEST(InBookSearchRun, FiguresWithoutTableOfContentsStandInOneUntitledChapter)
{
  const auto book = std::make_shared<AnsweringBook>();
  const auto figures = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
      {"Fig. 1", "Tide heights", "", figureAt(1, 10), ""}, {"Fig. 2", "Tide pools", "", figureAt(2, 5), ""}});
  JQBookSearchResults::Fields fields;
  fields.figures = figures;
  fields.searchTerms = "tide";
  book->answer = std::make_shared<JQBookSearchResults>(fields);
  const auto model =
      IntegratedBookSearchViewModel::make(book, Driver<IntegratedBookSearchViewModel::TocItems>::just(), "b");
  settleSearch();
  model->startContentSearch("tide", std::nullopt);
  settleSearch();
  const auto found = outcome(*model);
  EXPECT_EQ(found.content, 0);
  EXPECT_EQ(found.figures, 2);
  EXPECT_EQ(found.workbook, 0) << "no annotation collection: no workbook hits";
  EXPECT_EQ(found.screen, BookSearchScreen::figuresResults);
  EXPECT_EQ(found.tab, SearchResultsTab::figures);
  const auto contentRows = model->_formattedSearchResults.value();
  EXPECT_TRUE(contentRows && contentRows->empty()) << "the reset's empty list stays";
  const auto chapters = model->_flattenedFiguresByChapterSectionsSearchResults.value();
  ASSERT_EQ(chapters.size(), 1u);
  EXPECT_FALSE(chapters[0].tocItem);
  EXPECT_EQ(chapters[0].figures.size(), 2u);
  const auto hit = std::dynamic_pointer_cast<FigureSearchHitViewModel>(model->_figuresSearchHits.value().at(1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->text(), "Tide pools");
  EXPECT_EQ(hit->location(), figureAt(2, 5));
  EXPECT_FALSE(hit->isSelected.value());
}

TEST(InBookSearchRun, EachActivationLoadsTheTableOfContentsOnce)
{
  const auto book = std::make_shared<AnsweringBook>();
  const auto model =
      IntegratedBookSearchViewModel::make(book, Driver<IntegratedBookSearchViewModel::TocItems>::just(), "b");
  EXPECT_TRUE(model->_recentSearches.value().empty());
  EXPECT_TRUE(model->_shouldHideRecentSearches.value());
  settleSearch();
  EXPECT_EQ(book->tocLoads, 1);
  const std::pair<bool, int> steps[] = {{true, 2}, {true, 2}, {false, 2}, {true, 3}};
  for (const auto& [active, loads] : steps) {
    model->setActive(active);
    settleSearch();
    EXPECT_EQ(book->tocLoads, loads) << active;
  }
}

TEST(InBookSearchRun, WorkbookHitsNeedBothCollections)
{
  const auto model = IntegratedBookSearchViewModel::make(std::make_shared<AnsweringBook>(),
                                                         Driver<IntegratedBookSearchViewModel::TocItems>::just(), "b");
  EXPECT_TRUE(model->makeWorkbookHits(nullptr, nullptr).empty());
  EXPECT_TRUE(model->makeCombinedRows(nullptr).empty());
}

} // namespace
