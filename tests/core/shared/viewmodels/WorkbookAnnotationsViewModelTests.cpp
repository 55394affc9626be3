// The Highlights & Notes list model and its filter: rows per filter, grouping deferred
// until the tab is active, cancel-and-replace, and the expansion of sections.
#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"

#include "HighlightsListFixtures.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQHighlightCollectionSorter.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

using namespace highlights;

namespace {

void settleAnnotations() { VirtualScheduler::current().runUntilIdle(); }

using Ids = std::vector<std::string>;

Ids idsOf(const AnnotationRows& rows)
{
  Ids ids;
  for (const auto& row : rows)
    ids.push_back(row.id());
  return ids;
}

struct ListModel {
  explicit ListModel(std::vector<std::string> titles = {"One", "Two", "Three"})
      : book(std::make_shared<HighlightsBook>(chapters(titles))), toc(TableOfContentsViewModel2::make(book))
  {
  }
  void make() { model = ::make<WorkbookAnnotationsViewModel_V2>(book, toc, nullptr, nullptr); }
  // Subscribes as the tab does and marks the model active.
  void activate()
  {
    subscription = model->sortedAndFilteredItemsForDisplay2.publisher().sink([this](const AnnotationRows& rows) {
      published.push_back(idsOf(rows));
    });
    model->isActive = true;
  }
  Ids rows() const { return idsOf(model->sortedAndFilteredItemsForDisplay2.value()); }

  std::shared_ptr<HighlightsBook> book;
  std::shared_ptr<TableOfContentsViewModel2> toc;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> model;
  std::vector<Ids> published;
  AnyCancellable subscription;
};

const std::vector<Mark> marks = {
    {7, 1, "yellow", "a note"}, {8, 1, "blue"}, {9, 3, "blue", "  "}, {10, 3, "yellow"},
};

} // namespace

TEST(AnnotationsFilterViewModel, ChoosingTheSameHighlighterByGuidClearsAndAnyOtherChoiceReplaces)
{
  AnnotationsFilterViewModel filters;
  std::vector<std::string> sent;
  auto subscription = filters.filter.publisher().sink([&](const auto& filter) {
    sent.push_back(!filter ? "none" : filter->isHighlightsWithNotes() ? "notes" : filter->highlighterValue()->getGUID());
  });
  const auto yellow = std::make_shared<Highlighter>("yellow", "Yellow");
  const auto yellowReloaded = std::make_shared<Highlighter>("yellow", "Yellow (renamed)");
  const auto blue = std::make_shared<Highlighter>("blue", "Blue");
  auto run = [](Task<> task) { (void)task; };
  run(filters.filterByHighlighter(yellow));
  run(filters.filterByHighlighter(yellowReloaded)); // another object, same GUID: clears
  run(filters.filterByHighlighter(yellow));
  run(filters.filterByHighlighter(blue));
  filters.filterByNotes();
  filters.filterByNotes();
  run(filters.filterByHighlighter(blue));
  filters.clearFilter();
  filters.clearFilter();
  EXPECT_EQ(sent, (std::vector<std::string>{"none", "yellow", "none", "yellow", "blue", "notes", "notes", "blue",
                                            "none", "none"}));
  EXPECT_EQ(AnnotationsFilterViewModel::AnnotationsFilter::highlighter(yellow),
            AnnotationsFilterViewModel::AnnotationsFilter::highlighter(yellowReloaded));
  EXPECT_FALSE(AnnotationsFilterViewModel::AnnotationsFilter::highlighter(yellow) ==
               AnnotationsFilterViewModel::AnnotationsFilter::highlightsWithNotes());
}

TEST(WorkbookAnnotationsViewModel, RowsUnderTheirChaptersWithAPlaceholderForEachFilterThatMatchesNothing)
{
  const auto yellow = std::make_shared<Highlighter>("yellow", "Yellow");
  const auto green = std::make_shared<Highlighter>("green", "Green");
  struct Case {
    std::string name;
    std::vector<Mark> marks;
    std::function<void(AnnotationsFilterViewModel&)> filter;
    Ids rows;
  };
  const std::vector<Case> cases = {
      {"no filter", marks, {}, {"toc_1", "highlight_7", "highlight_8", "toc_3", "highlight_9", "highlight_10"}},
      {"a highlighter", marks, [&](auto& f) { (void)f.filterByHighlighter(yellow); },
       {"toc_1", "highlight_7", "toc_3", "highlight_10"}},
      // A note of spaces is a note to the framework's kind filter.
      {"notes", marks, [](auto& f) { f.filterByNotes(); }, {"toc_1", "highlight_7", "toc_3", "highlight_9"}},
      {"no highlights", {}, {}, {"empty"}},
      {"a highlighter without highlights", marks, [&](auto& f) { (void)f.filterByHighlighter(green); },
       {"emptyFilteredHighlights"}},
      {"notes without notes", {{8, 1}, {10, 2}}, [](auto& f) { f.filterByNotes(); },
       {"emptyFilteredHighlightsWithNotes"}},
  };
  for (const auto& c : cases) {
    ListModel list;
    list.book->highlights.send(collection(c.marks));
    list.make();
    list.activate();
    if (c.filter)
      c.filter(*list.model->filterViewModel);
    settleAnnotations();
    EXPECT_EQ(list.rows(), c.rows) << c.name;
  }
}

TEST(WorkbookAnnotationsViewModel, SectionTitlesItemsAndLookupFollowTheLatestCollection)
{
  ListModel list({"One", "", "Three"});
  list.book->highlights.send(collection({{7, 1}, {8, 2}}));
  list.make();
  EXPECT_EQ(list.model->findHighlightItem(JQHighlightToken(7))->id, 7) << "items come with the collection";
  list.activate();
  settleAnnotations();
  const auto& rows = list.model->sortedAndFilteredItemsForDisplay2.value();
  ASSERT_EQ(idsOf(rows), (Ids{"toc_1", "highlight_7", "toc_2", "highlight_8"}));
  EXPECT_EQ(rows[0].sectionItem()->title, "One");
  EXPECT_EQ(rows[2].sectionItem()->title, "") << "a chapter without a title";
  EXPECT_EQ((*rows[1].highlightItem())->selectionText(), "highlight 7");

  list.book->highlights.send(collection({{8, 2}}));
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_2", "highlight_8"}));
  EXPECT_EQ(list.model->findHighlightItem(JQHighlightToken(7)), nullptr) << "deleted";
  EXPECT_EQ(list.model->findHighlightItem(JQHighlightToken(8)), list.model->allHighlights()[0]);

  // A collection of none is kept and changes nothing.
  list.book->highlights.send(nullptr);
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_2", "highlight_8"}));
}

TEST(WorkbookAnnotationsViewModel, NothingIsListedBeforeTheFirstGroupingEvenAfterAFilterChange)
{
  ListModel list;
  list.make();
  list.activate();
  list.model->filterViewModel->filterByNotes();
  settleAnnotations();
  EXPECT_EQ(list.rows(), Ids{});
  EXPECT_EQ(list.model->findHighlightItem(JQHighlightToken(7)), nullptr);
  // A filter change before the grouping's result is in: the rows come filtered.
  JQHighlightCollectionSorter::setResultDelayForTesting(1);
  list.book->highlights.send(collection(marks));
  list.model->filterViewModel->clearFilter();
  list.model->filterViewModel->filterByNotes();
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_1", "highlight_7", "toc_3", "highlight_9"}));
}

TEST(WorkbookAnnotationsViewModel, ANewerCollectionCancelsTheGroupingStillRunning)
{
  JQHighlightCollectionSorter::setResultDelayForTesting(1);
  ListModel list;
  list.make();
  list.activate();
  auto& clock = VirtualScheduler::current();
  list.book->highlights.send(collection({{7, 1}}));
  clock.advance(0.5);
  EXPECT_TRUE(list.model->isGrouping());
  list.book->highlights.send(collection({{7, 1}, {8, 2}}));
  clock.advance(0.6);
  EXPECT_EQ(list.rows(), Ids{}) << "the first grouping stored nothing";
  EXPECT_FALSE(list.model->tocHighlightGroups());
  // A third one still cancels the second.
  list.book->highlights.send(collection({{9, 3}}));
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_3", "highlight_9"}));
  EXPECT_EQ(list.published.size(), 2u) << "the first list and the one grouping that ended";
  EXPECT_FALSE(list.model->isGrouping());
}

TEST(WorkbookAnnotationsViewModel, WhileInactiveOnlyTheLatestCollectionIsGroupedOnceActive)
{
  ListModel list;
  list.book->highlights.send(collection({{7, 1}}));
  list.make(); // the collection delivered at subscription is grouped at once
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_1", "highlight_7"}));
  list.book->highlights.send(collection({{8, 2}}));
  list.book->highlights.send(collection({{9, 3}}));
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_1", "highlight_7"})) << "waits for the tab";
  EXPECT_EQ(list.model->findHighlightItem(JQHighlightToken(9))->id, 9);
  list.activate();
  settleAnnotations();
  EXPECT_EQ(list.published, (std::vector<Ids>{{"toc_1", "highlight_7"}, {"toc_3", "highlight_9"}}));
}

TEST(WorkbookAnnotationsViewModel, AChapterFirstHighlightedLaterOpensExpanded)
{
  // Groups of highlighted chapters only: the second build has a chapter the first lacked.
  JQHighlightCollectionSorter::setOmitsEmptyGroupsForTesting(true);
  ListModel list;
  list.book->highlights.send(collection({{7, 1}}));
  list.make();
  list.activate();
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_1", "highlight_7"}));
  list.book->highlights.send(collection({{7, 1}, {8, 3}}));
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_1", "highlight_7", "toc_3", "highlight_8"}));
  ASSERT_TRUE(list.model->tocExpandedStates().find(3));
  EXPECT_TRUE(list.model->tocExpandedStates().find(3)->isExpanded);
}

TEST(WorkbookAnnotationsViewModel, AFailedGroupingIsLoggedAndKeepsTheRows)
{
  ListModel list;
  list.book->highlights.send(collection({{7, 1}}));
  list.make();
  list.activate();
  settleAnnotations();
  LogCapture log;
  JQHighlightCollectionSorter::setFailureForTesting("the sorter broke");
  list.book->highlights.send(collection({{7, 1}, {8, 2}}));
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_1", "highlight_7"}));
  bool logged = false;
  for (const auto& line : log.lines())
    logged |= line.level == "error" && line.message == "Unable to group highlights with TOC: the sorter broke" &&
              line.logger.ends_with(".general");
  EXPECT_TRUE(logged);
  JQHighlightCollectionSorter::setFailureForTesting(std::nullopt);
  list.book->highlights.send(collection({{7, 1}, {8, 2}}));
  settleAnnotations();
  EXPECT_EQ(list.rows(), (Ids{"toc_1", "highlight_7", "toc_2", "highlight_8"}));
}

TEST(WorkbookAnnotationsViewModel, WithoutATableOfContentsNothingIsEverListed)
{
  ListModel list(std::vector<std::string>{});
  list.book->toc = nullptr;
  list.book->highlights.send(collection({{7, 1}}));
  list.make();
  list.activate();
  settleAnnotations();
  EXPECT_EQ(list.rows(), Ids{});
  EXPECT_EQ(list.published, std::vector<Ids>{Ids{}});
}
