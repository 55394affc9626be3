// The Content tab of the search results: chapters from the rows, the Expand/Collapse
// bar, choosing hits and the mark across searches, walking the list with the arrows and
// leaving it by Tab, the empty state.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

void settleContentTab() { VirtualScheduler::current().runUntilIdle(); }

struct TabHit : SearchHitViewModelProtocol {
  TabHit(std::string words, std::optional<JQBookLocation> at) : words(std::move(words)), at(std::move(at))
  {
    pairs = {{this->words + " ", "tide"}};
  }
  std::string text() const override { return words + " tide"; }
  std::optional<JQBookLocation> location() const override { return at; }
  const LocatedTerms& textWithLocatedTerms() override { return pairs; }
  std::string words;
  std::optional<JQBookLocation> at;
  LocatedTerms pairs;
};

std::shared_ptr<TabHit> hit(const std::string& words, std::optional<std::int64_t> offset)
{
  return std::make_shared<TabHit>(words, offset ? std::optional(JQBookLocation("b", 1, "c1", *offset)) : std::nullopt);
}

struct RecordingContentSearch : SearchCoordinator {
  RecordingContentSearch() : SearchCoordinator(nullptr, nullptr, nullptr, nullptr, nullptr) {}
  void navigate(const JQBookLocation& location) override { visited.push_back(location.offset()); }
  std::vector<std::int64_t> visited;
};

struct ContentTab {
  explicit ContentTab(std::shared_ptr<ContentResultsViewController> made = nullptr)
  {
    registerUIKitScenes();
    registerReaderScenes();
    tab = made ? std::move(made)
               : instantiateControllerOrFail<ContentResultsViewController>(*make<NSStoryboard>("Search"));
    tab->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{{0, 0}, {340, 900}});
    tab->view()->setFrame({0, 0, 340, 900});
    window->contentView()->addSubview(tab->view());
    window->makeKeyAndOrderFront({});
    tab->searchCoordinator = search;
  }
  void show(const std::vector<SearchResultRow>& rows)
  {
    tab->updateExpandCollapseButtons();
    tab->showResults(rows);
    tab->bindExpandCollapse();
    settleContentTab();
  }
  std::shared_ptr<NSView> row(long index) { return tab->outlineView()->view(0, index, false); }
  std::shared_ptr<ContentMatchItemCellView> hitRow(long index)
  {
    return std::dynamic_pointer_cast<ContentMatchItemCellView>(row(index));
  }
  std::vector<bool> marks()
  {
    std::vector<bool> list;
    for (long i = 0; i < tab->outlineView()->numberOfRows(); ++i)
      if (auto cell = hitRow(i))
        list.push_back(!cell->currentPageLine()->isHidden());
    return list;
  }
  std::shared_ptr<ContentResultsViewController> tab;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<RecordingContentSearch> search = std::make_shared<RecordingContentSearch>();
};

SearchResultRow heading(const std::string& title) { return ChapterHeadingRow{title, 0}; }
SearchResultRow of(const std::shared_ptr<TabHit>& h) { return SearchHitRow{h, 0}; }

// Counts how often the bar's state is worked out.
struct CountingContentTab : ContentResultsViewController {
  using ContentResultsViewController::ContentResultsViewController;
  std::optional<std::pair<bool, bool>> expandCollapseState() const override
  {
    ++worked;
    return ContentResultsViewController::expandCollapseState();
  }
  mutable int worked = 0;
};

} // namespace

TEST(ContentTab, ChaptersComeFromTheHeadingsAndAllOpen)
{
  ContentTab t;
  t.show({of(hit("early", 1)), heading("One"), of(hit("a", 2)), heading("Empty"), heading("Two"), of(hit("b", 3)),
          of(hit("c", 4))});
  const auto& chapters = t.tab->contentData();
  ASSERT_EQ(chapters.size(), 3u) << "hits before the first heading are dropped";
  EXPECT_EQ(chapters[0]->title, "One");
  EXPECT_EQ(chapters[1]->children.size(), 0u);
  std::vector<std::string> results;
  for (long i = 0; i < t.tab->outlineView()->numberOfRows(); ++i)
    if (auto chapter = std::dynamic_pointer_cast<ContentMatchChapterCellView>(t.row(i)))
      results.push_back(chapter->resultsLabel()->stringValue() + (chapter->disclosureButton()->isHidden() ? " -" : ""));
  EXPECT_EQ(results, (std::vector<std::string>{"1 result", "0 results -", "2 results"}));
  EXPECT_EQ(t.tab->outlineView()->numberOfRows(), 6) << "every chapter open";
  EXPECT_FALSE(t.tab->expandButton()->isEnabled());
  EXPECT_TRUE(t.tab->collapseButton()->isEnabled());

  // Collapsing one enables both; collapsing all the reverse of the start.
  std::dynamic_pointer_cast<ContentMatchChapterCellView>(t.row(0))->disclosureButton()->performClick({});
  settleContentTab();
  EXPECT_TRUE(t.tab->expandButton()->isEnabled());
  EXPECT_TRUE(t.tab->collapseButton()->isEnabled());
  t.tab->collapseButton()->performClick({});
  settleContentTab();
  EXPECT_TRUE(t.tab->expandButton()->isEnabled());
  EXPECT_FALSE(t.tab->collapseButton()->isEnabled());
  EXPECT_EQ(t.tab->outlineView()->numberOfRows(), 3);

  // Without headings: one chapter named for the book (none here).
  t.show({of(hit("a", 2)), of(hit("b", 3))});
  ASSERT_EQ(t.tab->contentData().size(), 1u);
  EXPECT_EQ(t.tab->contentData()[0]->title, "");
  EXPECT_EQ(t.tab->contentData()[0]->children.size(), 2u);

  // Only childless chapters: no buttons.
  t.show({heading("One"), heading("Two")});
  EXPECT_TRUE(t.tab->expandButton()->isHidden());
  EXPECT_TRUE(t.tab->collapseButton()->isHidden());
  EXPECT_TRUE(t.tab->lineBetweenButtons()->isHidden());
}

TEST(ContentTab, ExpandAllAndCollapseAllWorkTheBarOutOnceNotOnceAChapter)
{
  auto counting = make<CountingContentTab>(NSCoder{});
  ContentTab t(counting);
  std::vector<SearchResultRow> rows;
  for (int chapter = 0; chapter < 40; ++chapter) {
    rows.push_back(heading("Chapter " + std::to_string(chapter)));
    rows.push_back(of(hit("a", 2 * chapter)));
    rows.push_back(of(hit("b", 2 * chapter + 1)));
  }
  t.show(rows);
  ASSERT_EQ(t.tab->outlineView()->numberOfRows(), 120);

  for (const bool collapsing : {true, false}) {
    SCOPED_TRACE(collapsing ? "Collapse all" : "Expand all");
    counting->worked = 0;
    (collapsing ? t.tab->collapseButton() : t.tab->expandButton())->performClick({});
    settleContentTab();
    EXPECT_EQ(t.tab->outlineView()->numberOfRows(), collapsing ? 40 : 120);
    EXPECT_EQ(t.tab->expandButton()->isEnabled(), collapsing);
    EXPECT_EQ(t.tab->collapseButton()->isEnabled(), !collapsing);
    EXPECT_LE(counting->worked, 2);
  }

  // One chapter toggled still brings the bar up to date.
  std::dynamic_pointer_cast<ContentMatchChapterCellView>(t.row(0))->disclosureButton()->performClick({});
  settleContentTab();
  EXPECT_TRUE(t.tab->expandButton()->isEnabled());
  EXPECT_TRUE(t.tab->collapseButton()->isEnabled());
}

TEST(ContentTab, TheChosenHitIsMarkedAndFollowedByItsPlace)
{
  ContentTab t;
  const auto lost = hit("nowhere", std::nullopt);
  t.show({heading("One"), of(hit("a", 2)), of(hit("b", 3)), of(lost)});
  t.hitRow(1)->pressed().send();
  settleContentTab();
  EXPECT_EQ(t.search->visited, std::vector<std::int64_t>{2});
  EXPECT_EQ(t.marks(), (std::vector<bool>{true, false, false}));
  t.hitRow(2)->titleButton()->performClick({});
  settleContentTab();
  EXPECT_EQ(t.marks(), (std::vector<bool>{false, true, false}));
  t.hitRow(3)->pressed().send();
  settleContentTab();
  EXPECT_EQ(t.search->visited.size(), 2u) << "a hit without a place is marked, not visited";
  EXPECT_EQ(t.marks(), (std::vector<bool>{false, false, true}));

  // A new search finding a hit at the chosen place shows it current.
  t.hitRow(2)->pressed().send();
  settleContentTab();
  t.show({heading("Two"), of(hit("x", 9)), of(hit("again", 3))});
  EXPECT_EQ(t.marks(), (std::vector<bool>{false, true}));
  EXPECT_EQ(t.hitRow(2)->accessibilityLabel(), "again tide - Current Page");
  t.hitRow(1)->pressed().send();
  settleContentTab();
  EXPECT_EQ(t.marks(), (std::vector<bool>{true, false})) << "the earlier mark goes too";
}

TEST(ContentTab, NoRowsShowTheEmptyStateAndKeepTheOutline)
{
  ContentTab t;
  t.show({heading("One"), of(hit("a", 2))});
  t.show({});
  EXPECT_FALSE(t.tab->nullView()->isHidden());
  EXPECT_TRUE(t.tab->scrollView()->isHidden());
  EXPECT_TRUE(t.tab->expandCollapseView()->isHidden());
  EXPECT_EQ(t.tab->contentData().size(), 1u);
  const auto empty = t.tab->noSearchResultsVC();
  EXPECT_EQ(empty->headerTextField()->stringValue(), "No content results found.");
  EXPECT_EQ(empty->instructionsTextField()->stringValue(),
            "Check results in the other tabs, or try a different search term.");
  EXPECT_TRUE(empty->studyTipView()->isHidden());
}

TEST(ContentTab, TabLeavesTheListToTheScrollerOnlyWhenItScrolls)
{
  ContentTab t;
  auto before = make<NSTextField>(NSRect{0, 0, 10, 10});
  auto after = make<NSTextField>(NSRect{0, 0, 10, 10});
  t.window->contentView()->addSubview(before);
  t.window->contentView()->addSubview(after);
  const auto scroller = t.tab->scrollView()->verticalScroller();
  before->setNextKeyView(t.tab->scrollView());
  t.tab->scrollView()->setNextKeyView(scroller);
  scroller->setNextKeyView(t.tab->labelAfterScrollview());
  t.tab->labelAfterScrollview()->setNextKeyView(after);
  t.show({heading("One"), of(hit("a", 2))});
  for (bool scrolls : {true, false}) {
    scroller->setEnabled(scrolls);
    t.window->makeFirstResponder(t.hitRow(1)->titleButton());
    t.hitRow(1)->theView()->publishKey(NSKeyCode::tab, false);
    EXPECT_EQ(t.window->firstResponder(), scrolls ? std::static_pointer_cast<NSResponder>(scroller)
                                                   : std::static_pointer_cast<NSResponder>(after))
        << scrolls;
  }
  t.hitRow(1)->theView()->publishKey(NSKeyCode::tab, true);
  EXPECT_EQ(t.window->firstResponder(), std::static_pointer_cast<NSResponder>(before)) << "Shift-Tab: out before it";
}

// A hit row takes no arrows itself: Down and Up reach the outline, which moves the
// keyboard with the selection through every hit and chapter, and Return chooses the
// hit that holds it.
TEST(ContentTab, TheArrowsWalkEveryHitAndChapterAndReturnChoosesTheFocusedHit)
{
  ContentTab t;
  t.show({heading("One"), of(hit("a", 2)), of(hit("b", 3)), heading("Two"), of(hit("c", 4))});
  ASSERT_EQ(t.tab->outlineView()->numberOfRows(), 5);
  ASSERT_TRUE(t.window->makeFirstResponder(t.tab->outlineView()));
  const auto focusedRow = [&t]() -> long {
    for (long row = 0; row < t.tab->outlineView()->numberOfRows(); ++row) {
      auto cell = std::dynamic_pointer_cast<BasicTableCellView>(t.row(row));
      if (!cell || !cell->itemsResponders())
        continue;
      for (const auto& item : *cell->itemsResponders())
        if (t.window->firstResponder() == item)
          return row;
    }
    return -1;
  };
  EXPECT_EQ(focusedRow(), 0) << "the first chapter";
  for (long expected : {1, 2, 3, 4, 4}) {
    TestEvents::pressKey(*t.window, NSKeyCode::downArrow);
    EXPECT_EQ(focusedRow(), expected) << "Down";
    EXPECT_EQ(t.tab->outlineView()->selectedRow(), expected);
  }
  for (long expected : {3, 2}) {
    TestEvents::pressKey(*t.window, NSKeyCode::upArrow);
    EXPECT_EQ(focusedRow(), expected) << "Up";
  }
  TestEvents::pressKey(*t.window, NSKeyCode::returnKey);
  settleContentTab();
  EXPECT_EQ(t.search->visited, std::vector<std::int64_t>{3}) << "the second hit, which holds the keyboard";
  EXPECT_EQ(t.marks(), (std::vector<bool>{false, true, false}));
  TestEvents::pressKey(*t.window, NSKeyCode::upArrow);
  TestEvents::pressKey(*t.window, NSKeyCode::space);
  settleContentTab();
  EXPECT_EQ(t.search->visited, (std::vector<std::int64_t>{3, 2})) << "Space chooses too";

  // Shift-Tab back from the scroller lands on the last row's item without selecting
  // that row: the arrows go on from the row that holds the keyboard.
  ASSERT_TRUE(t.window->makeFirstResponder(t.hitRow(4)->titleButton()));
  ASSERT_NE(t.tab->outlineView()->selectedRow(), 4);
  TestEvents::pressKey(*t.window, NSKeyCode::upArrow);
  EXPECT_EQ(focusedRow(), 3);
}

// Tab from the bar goes into the list: the bar's lines are drawing, not stops.
TEST(ContentTab, TabFromTheBarPassesItsLinesIntoTheList)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  ContentTab t;
  t.show({heading("One"), of(hit("a", 2))});
  t.window->recalculateKeyViewLoop();
  ASSERT_TRUE(t.window->makeFirstResponder(t.tab->collapseButton()));
  TestEvents::pressKey(*t.window, NSKeyCode::tab);
  const auto chapter = std::dynamic_pointer_cast<ContentMatchChapterCellView>(t.row(0));
  ASSERT_TRUE(chapter && chapter->itemsResponders());
  const auto& items = *chapter->itemsResponders();
  EXPECT_TRUE(std::find(items.begin(), items.end(), t.window->firstResponder()) != items.end())
      << "the first chapter's item holds the keyboard";
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}
