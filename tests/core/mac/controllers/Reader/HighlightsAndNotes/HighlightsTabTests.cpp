// The Highlights & Notes tab over a book with chapters and highlights: its states, its
// lists, expansion across reloads, filters and opening a highlight in the book.
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationChapterCellView.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationItemCellView.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/logging/LogCapture.h"

#include "HighlightsListFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace highlights;

namespace {

void settleTab() { VirtualScheduler::current().runUntilIdle(); }

struct Tab {
  explicit Tab(std::vector<Mark> marks, bool sideLoaded = false)
      : book(std::make_shared<HighlightsBook>(chapters({"One", "Two", "Three"})))
  {
    registerUIKitScenes();
    registerWorkbookScenes();
    book->_isSideLoaded = sideLoaded;
    book->highlights.send(collection(marks));
    bookViewModel = std::make_shared<BookViewModel>(book);
    toc = TableOfContentsViewModel2::make(book);
    model = make<WorkbookAnnotationsViewModel_V2>(book, toc, nullptr, nullptr);
    tab = instantiateControllerOrFail<WorkbookAnnotationsViewController>(*make<NSStoryboard>("Workbook"));
    tab->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, 360, 700});
    tab->view()->setFrame({0, 0, 360, 700});
    window->contentView()->addSubview(tab->view());
    window->makeKeyAndOrderFront({});
    window->layoutIfNeeded();
  }
  void populate() { tab->populate(bookViewModel, model, nullptr, nullptr, nullptr); }
  std::vector<std::int32_t> sectionIds() const
  {
    std::vector<std::int32_t> ids;
    for (const auto& section : tab->contentData())
      ids.push_back(section->id);
    return ids;
  }
  bool expanded(std::size_t index) const { return tab->outlineView()->isItemExpanded(tab->contentData().at(index)); }

  std::shared_ptr<HighlightsBook> book;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<TableOfContentsViewModel2> toc;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> model;
  std::shared_ptr<WorkbookAnnotationsViewController> tab;
  std::shared_ptr<NSWindow> window;
};

const std::vector<Mark> threeChapters = {{7, 1}, {8, 1, "yellow", "a note"}, {9, 3}};

} // namespace

TEST(HighlightsTab, LoadsThenOpensEveryChapterWithExpandDisabled)
{
  Tab tab(threeChapters);
  EXPECT_FALSE(tab.tab->progressView()->isHidden()) << "loading";
  EXPECT_TRUE(tab.tab->expandButton()->isHidden()) << "no chapter known yet";
  EXPECT_EQ(tab.tab->headerLabel()->stringValue(), "Highlights & Notes");
  EXPECT_EQ(tab.tab->headerLabel()->accessibilityRole(), "heading level 2");
  tab.populate();
  settleTab();
  EXPECT_TRUE(tab.tab->progressView()->isHidden());
  EXPECT_EQ(tab.sectionIds(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_TRUE(tab.expanded(0));
  EXPECT_TRUE(tab.expanded(1));
  EXPECT_FALSE(tab.tab->expandButton()->isEnabled());
  EXPECT_TRUE(tab.tab->collapseButton()->isEnabled());
  EXPECT_EQ(tab.tab->outlineView()->numberOfRows(), 5);
  EXPECT_TRUE(std::dynamic_pointer_cast<AnnotationChapterCellView>(tab.tab->outlineView()->view(0, 0, true)));
  EXPECT_TRUE(std::dynamic_pointer_cast<AnnotationItemCellView>(tab.tab->outlineView()->view(0, 1, true)));
  EXPECT_FALSE(tab.tab->scrollView()->isHidden());
  EXPECT_TRUE(tab.tab->nullView()->isHidden());
}

TEST(HighlightsTab, AChapterTheUserCollapsedStaysCollapsedWhenTheListChanges)
{
  Tab tab(threeChapters);
  tab.populate();
  settleTab();
  auto chapter = std::dynamic_pointer_cast<AnnotationChapterCellView>(tab.tab->outlineView()->view(0, 0, true));
  chapter->disclosureButton()->performClick({});
  settleTab();
  EXPECT_FALSE(tab.expanded(0));
  EXPECT_EQ(tab.tab->itemsExpandedState().at(1), false);
  EXPECT_TRUE(tab.tab->expandButton()->isEnabled());
  EXPECT_TRUE(tab.tab->collapseButton()->isEnabled());

  tab.book->highlights.send(collection({{7, 1}, {8, 1}, {9, 3}, {10, 2}}));
  settleTab();
  EXPECT_EQ(tab.sectionIds(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_FALSE(tab.expanded(0)) << "still collapsed";
  EXPECT_TRUE(tab.expanded(1)) << "a new chapter opens expanded";
  EXPECT_TRUE(tab.expanded(2));

  tab.tab->collapseAll();
  settleTab();
  EXPECT_FALSE(tab.tab->collapseButton()->isEnabled());
  EXPECT_EQ(tab.window->firstResponder(), tab.tab->collapseButton());
  tab.tab->expandButton()->performClick({});
  settleTab();
  EXPECT_TRUE(tab.expanded(0));
  EXPECT_FALSE(tab.tab->expandButton()->isEnabled());
  EXPECT_EQ(tab.window->firstResponder(), tab.tab->expandButton());
}

TEST(HighlightsTab, EachEmptyListShowsTheScreenOfItsFilter)
{
  struct Case {
    const char* name;
    std::vector<Mark> marks;
    std::function<void(WorkbookAnnotationsViewController&)> filter;
    bool filteredScreen;
    bool filtersShown;
  };
  const std::vector<Case> cases{
      {"no highlights", {}, {}, false, false},
      {"no notes", {{7, 1}}, [](auto& tab) { tab.filterByNotes(); }, true, true},
      {"nothing of the highlighter", {{7, 1}},
       [](auto& tab) { tab.filterByHighlighter(std::make_shared<Highlighter>("green", "Green")); }, true, true},
  };
  for (const auto& c : cases) {
    Tab tab(c.marks);
    tab.populate();
    settleTab();
    if (c.filter)
      c.filter(*tab.tab);
    settleTab();
    EXPECT_TRUE(tab.tab->contentData().empty()) << c.name;
    EXPECT_EQ(tab.tab->filteredNullView()->isHidden(), !c.filteredScreen) << c.name;
    EXPECT_EQ(tab.tab->nullView()->isHidden(), c.filteredScreen) << c.name;
    EXPECT_EQ(tab.tab->filtersView()->isHidden(), !c.filtersShown) << c.name;
    EXPECT_TRUE(tab.tab->scrollView()->isHidden()) << c.name;
    EXPECT_TRUE(tab.tab->expandCollapseView()->isHidden()) << c.name;
    if (c.filter) {
      tab.tab->clearFilters(); // "Clear filter": the whole list again
      settleTab();
      EXPECT_EQ(tab.sectionIds(), std::vector<std::int32_t>{1}) << c.name;
    }
  }
}

TEST(HighlightsTab, ASideLoadedBookIsUnavailableAndTheModelStaysInactive)
{
  Tab tab(threeChapters, true);
  tab.populate();
  settleTab();
  EXPECT_FALSE(tab.tab->nullView()->isHidden());
  EXPECT_TRUE(tab.tab->scrollView()->isHidden());
  EXPECT_TRUE(tab.tab->filtersView()->isHidden());
  EXPECT_EQ(tab.tab->singleStringVC()->theStringTextField()->stringValue(),
            "Highlights and notes are unavailable for this book.");
  EXPECT_FALSE(tab.model->isActive.value());
}

TEST(HighlightsTab, OpeningAHighlightShowsTheIndicatorUntilThePageLoadsOrThreeSeconds)
{
  Tab tab(threeChapters);
  tab.populate();
  settleTab();
  auto& clock = VirtualScheduler::current();
  const auto first = tab.model->findHighlightItem(JQHighlightToken(7));
  tab.tab->openHighlight(first);
  EXPECT_FALSE(tab.tab->progressView()->isHidden());
  tab.tab->finishPendingLoad();
  EXPECT_TRUE(tab.tab->progressView()->isHidden()) << "the page loaded";
  EXPECT_EQ(tab.tab->currentSelectedItem(), first);

  tab.tab->openHighlight(first);
  clock.advance(2.0);
  tab.tab->openHighlight(tab.model->findHighlightItem(JQHighlightToken(9)));
  clock.advance(1.05);
  EXPECT_TRUE(tab.tab->progressView()->isHidden()) << "the first opening's timeout ends the second's wait";
  EXPECT_FALSE(tab.tab->pageLoadPending());
}

TEST(HighlightsTab, DeletingAHighlightSelectsTheRowAtItsPlaceOrTheLast)
{
  Tab tab(threeChapters);
  tab.populate();
  settleTab();
  auto outline = tab.tab->outlineView();
  const long last = outline->numberOfRows() - 1;
  auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, last, true));
  ASSERT_TRUE(row);
  row->deleteHighlight(); // no coordinator here: only the row to select is kept
  EXPECT_EQ(tab.tab->rowToSelect(), last);
  tab.book->highlights.send(collection({{7, 1}, {8, 1}, {10, 3}, {11, 3}}));
  settleTab();
  EXPECT_EQ(outline->selectedRow(), last);
  EXPECT_EQ(tab.tab->rowToSelect(), std::nullopt);
  // Out of range: the last row.
  row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, outline->numberOfRows() - 1, true));
  row->deleteHighlight();
  tab.book->highlights.send(collection({{7, 1}, {8, 1}, {10, 3}}));
  settleTab();
  EXPECT_EQ(outline->selectedRow(), outline->numberOfRows() - 1);
}

TEST(HighlightsTab, EachCollectionWritesTheHighlightCountLine)
{
  LogCapture log;
  Tab tab(threeChapters);
  tab.populate();
  settleTab();
  bool found = false;
  for (const auto& line : log.lines())
    found |= line.message == "3 Highlights, fast highlights: false" && line.function == "bindHighlightCount()";
  EXPECT_TRUE(found);
}

TEST(HighlightsTab, SectionsTakeTheHighlightsAfterThemAndALastEmptySectionIsLeftOut)
{
  auto item = [](std::int32_t id) { return std::make_shared<HighlightItem>(JQHighlightToken(id), nullptr, nullptr); };
  const auto rows = makeAnnotationRows({AnnotationRowType::item(item(1)), AnnotationRowType::section({10, "A"}),
                                        AnnotationRowType::item(item(2)), AnnotationRowType::item(item(3)),
                                        AnnotationRowType::section({11, "B"}), AnnotationRowType::section({12, "C"}),
                                        AnnotationRowType::item(item(4)), AnnotationRowType::section({13, "D"})});
  const auto sections = WorkbookAnnotationsViewController::makeSections(rows);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0]->header, "A");
  EXPECT_EQ(sections[0]->items.size(), 2u);
  EXPECT_EQ(sections[1]->id, 11);
  EXPECT_TRUE(sections[1]->items.empty());
  EXPECT_EQ(sections[2]->items.size(), 1u);
}

TEST(HighlightsTab, TheTopRowStaysOnTopWhenAHighlightIsMadeElsewhere)
{
  std::vector<Mark> many;
  for (int i = 1; i <= 30; ++i)
    many.push_back({i, 1 + (i - 1) / 10});
  Tab tab(many);
  tab.populate();
  settleTab();
  auto outline = tab.tab->outlineView();
  auto clip = tab.tab->scrollView()->contentView();
  const long top = 12;
  tab.window->layoutIfNeeded();
  clip->scrollTo(outline->frameOfCell(0, top).origin);
  tab.window->layoutIfNeeded();
  const long firstVisible = long(outline->rows(clip->documentVisibleRect()).location);
  const auto topItem = std::dynamic_pointer_cast<HighlightItem>(outline->item(firstVisible));
  ASSERT_TRUE(topItem);

  // A highlight made in the page, in the last chapter: the list is rebuilt.
  many.push_back({31, 3});
  tab.book->highlights.send(collection(many));
  settleTab();
  tab.window->layoutIfNeeded();
  const long row = outline->row(topItem);
  ASSERT_GE(row, 0);
  EXPECT_NE(outline->item(row), topItem) << "a new object for the same highlight";
  EXPECT_EQ(clip->documentVisibleRect().origin.y, outline->frameOfCell(0, row).origin.y);
}

TEST(HighlightsTab, ArrowsMoveBetweenRowsAndReturnOpensTheHighlight)
{
  Tab tab(threeChapters);
  tab.populate();
  settleTab();
  auto outline = tab.tab->outlineView();
  const long last = outline->numberOfRows() - 1;
  struct Case {
    long from; // -1: no selection
    std::uint16_t key;
    long to;
  };
  for (const auto& c : std::vector<Case>{{1, NSKeyCode::upArrow, 0},
                                         {0, NSKeyCode::upArrow, 0},
                                         {-1, NSKeyCode::downArrow, last},
                                         {last, NSKeyCode::downArrow, last},
                                         {1, NSKeyCode::downArrow, 2}}) {
    if (c.from < 0) {
      outline->deselectAll({});
      // Without a selection the keys reach the first row's body.
      auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 1, true));
      tab.window->makeFirstResponder(row->contentView());
    } else {
      outline->selectRow(c.from);
      settleTab();
    }
    TestEvents::pressKey(*tab.window, c.key);
    settleTab();
    EXPECT_EQ(outline->selectedRow(), c.to) << c.from << " key " << c.key;
  }

  outline->selectRow(1);
  settleTab();
  auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 1, true));
  ASSERT_TRUE(tab.window->makeFirstResponder(row->contentView()));
  TestEvents::pressKey(*tab.window, NSKeyCode::returnKey);
  settleTab();
  EXPECT_EQ(tab.tab->currentSelectedItem()->id, 7) << "Return opens the highlight";
  EXPECT_FALSE(row->currentPageLine()->isHidden());
}

TEST(HighlightsTab, TabOnAFocusedRowBodyGoesToItsOptionsButton)
{
  Tab tab(threeChapters);
  tab.populate();
  settleTab();
  tab.window->layoutIfNeeded();
  auto outline = tab.tab->outlineView();
  outline->selectRow(1);
  settleTab();
  auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 1, true));
  ASSERT_TRUE(row);
  ASSERT_TRUE(tab.window->makeFirstResponder(row->contentView()));
  TestEvents::pressKey(*tab.window, NSKeyCode::tab);
  settleTab();
  EXPECT_EQ(tab.window->firstResponder(), row->optionsButton());
  EXPECT_EQ(outline->selectedRow(), 1) << "the row stays selected";
}


TEST(HighlightsTab, TabLeavesTheListThroughTheScrollerWhenItScrollsAndShiftTabGoesAbove)
{
  for (const bool scrolls : {false, true}) {
    SCOPED_TRACE(scrolls ? "scroller enabled" : "scroller disabled");
    std::vector<Mark> marks = threeChapters;
    if (scrolls)
      for (int i = 10; i < 40; ++i)
        marks.push_back({i, 3});
    Tab tab(marks);
    // A button below the tab stands for what follows the list in the window.
    tab.tab->view()->setFrame({0, 40, 360, 660});
    auto below = make<BasicButton>(NSRect{10, 5, 80, 30});
    tab.window->contentView()->addSubview(below);
    tab.populate();
    settleTab();
    tab.window->layoutIfNeeded();
    auto outline = tab.tab->outlineView();
    ASSERT_EQ(tab.tab->verticalScroller()->isEnabled(), scrolls);
    outline->selectRow(1);
    settleTab();
    auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 1, true));
    ASSERT_TRUE(row);
    ASSERT_TRUE(tab.window->makeFirstResponder(row->contentView()));
    TestEvents::pressKey(*tab.window, NSKeyCode::tab);
    settleTab();
    ASSERT_EQ(tab.window->firstResponder(), row->optionsButton());
    TestEvents::pressKey(*tab.window, NSKeyCode::tab); // past the row's last item
    settleTab();
    if (scrolls) {
      EXPECT_EQ(tab.window->firstResponder(), tab.tab->verticalScroller());
      TestEvents::pressKey(*tab.window, NSKeyCode::tab);
      settleTab();
    }
    EXPECT_EQ(tab.window->firstResponder(), below) << "out of the list to what follows it";

    // Shift-Tab on a chapter row: the key view before the list, past the separators.
    auto chapter = std::dynamic_pointer_cast<AnnotationChapterCellView>(outline->view(0, 0, true));
    ASSERT_TRUE(chapter);
    ASSERT_TRUE(tab.window->makeFirstResponder(chapter->disclosureButton()));
    TestEvents::pressKey(*tab.window, NSKeyCode::tab, NSEventModifierFlags::shift);
    settleTab();
    EXPECT_EQ(tab.window->firstResponder(), tab.tab->collapseButton());
  }
}

namespace {

struct FullKeyboardAccess {
  FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }
  ~FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false); }
};

// A tab above a button that stands for what follows the list in the window.
struct TabAboveAButton : Tab {
  explicit TabAboveAButton(std::vector<Mark> marks) : Tab(std::move(marks))
  {
    tab->view()->setFrame({0, 40, 360, 660});
    below = make<BasicButton>(NSRect{10, 5, 80, 30});
    window->contentView()->addSubview(below);
    populate();
    settleTab();
    window->layoutIfNeeded();
  }
  std::shared_ptr<BasicButton> below;
};

// Where the keyboard focus is, in the tab's terms.
std::string place(const TabAboveAButton& tab)
{
  auto view = std::dynamic_pointer_cast<NSView>(tab.window->firstResponder());
  if (!view)
    return "window";
  const auto& controller = *tab.tab;
  if (view == controller.expandButton())
    return "expand";
  if (view == controller.collapseButton())
    return "collapse";
  if (view == controller.verticalScroller())
    return "scroller";
  if (view == tab.below)
    return "below";
  auto outline = controller.outlineView();
  for (auto each = view; each; each = each->superview()) {
    if (auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(each)) {
      const std::string index = std::to_string(outline->row(row.get()));
      const std::pair<std::shared_ptr<NSView>, const char*> items[] = {
          {row->contentView(), "body"},
          {row->optionsButton(), "options"},
          {row->noteEditTextView(), "editor"},
          {row->saveButton(), "save"},
          {row->cancelButton(), "cancel"}};
      for (const auto& [item, name] : items)
        if (view == item)
          return name + (" " + index);
      return "row " + index;
    }
    if (auto chapter = std::dynamic_pointer_cast<AnnotationChapterCellView>(each))
      return (view == chapter->disclosureButton() ? "chapter " : "chapter row ") +
             std::to_string(outline->row(chapter.get()));
    if (each == outline)
      return "outline";
  }
  return "other";
}

std::string walk(const TabAboveAButton& tab, int steps, NSEventModifierFlags modifiers = {})
{
  std::string places = place(tab);
  for (int i = 0; i < steps; ++i) {
    TestEvents::pressKey(*tab.window, NSKeyCode::tab, modifiers);
    settleTab();
    places += ", " + place(tab);
  }
  return places;
}

} // namespace

TEST(HighlightsTabKeyboard, TabWalksARowsBodyOptionsEditorSaveAndCancelBothWays)
{
  FullKeyboardAccess access; // leaving the editor keeps it open
  TabAboveAButton tab(threeChapters);
  auto outline = tab.tab->outlineView();
  auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 2, true));
  ASSERT_TRUE(row);
  row->noteTextField()->pressed().send(); // a click on the note opens the editor
  settleTab();
  ASSERT_TRUE(row->inEditMode());
  ASSERT_EQ(place(tab), "editor 2");
  outline->selectRow(2); // back to the row: its body takes the focus
  settleTab();
  ASSERT_EQ(place(tab), "body 2");

  EXPECT_EQ(walk(tab, 5), "body 2, options 2, editor 2, save 2, cancel 2, below");
  row->cancelButton()->window()->makeFirstResponder(row->cancelButton());
  // Back: the options button shows only while the row's body or the button has the focus.
  EXPECT_EQ(walk(tab, 4, NSEventModifierFlags::shift), "cancel 2, save 2, editor 2, body 2, collapse");
  EXPECT_TRUE(row->inEditMode()) << "walking through the editor keeps it open";
  EXPECT_EQ(row->noteEditTextView()->string(), "a note");
}

TEST(HighlightsTabKeyboard, CollapseAndExpandByTheKeyboardKeepTheFocusOnTheirButtons)
{
  FullKeyboardAccess access;
  TabAboveAButton tab(threeChapters);
  ASSERT_TRUE(tab.window->makeFirstResponder(tab.tab->collapseButton()));
  TestEvents::pressKey(*tab.window, NSKeyCode::space);
  settleTab();
  EXPECT_FALSE(tab.expanded(0));
  EXPECT_FALSE(tab.expanded(1));
  EXPECT_EQ(walk(tab, 1, NSEventModifierFlags::shift), "collapse, expand") << "Collapse all keeps the focus";

  TestEvents::pressKey(*tab.window, NSKeyCode::space);
  settleTab();
  EXPECT_TRUE(tab.expanded(0));
  EXPECT_TRUE(tab.expanded(1));
  EXPECT_EQ(walk(tab, 1), "expand, collapse") << "Expand all keeps the focus";
}

TEST(HighlightsTabKeyboard, TabFromTheButtonsEntersTheListAtItsFirstRowAndLeavesItToWhatFollows)
{
  FullKeyboardAccess access;
  for (const bool scrolls : {false, true}) {
    SCOPED_TRACE(scrolls ? "scroller enabled" : "scroller disabled");
    std::vector<Mark> marks = threeChapters;
    if (scrolls)
      for (int i = 10; i < 40; ++i)
        marks.push_back({i, 3});
    TabAboveAButton tab(marks);
    ASSERT_EQ(tab.tab->verticalScroller()->isEnabled(), scrolls);
    ASSERT_TRUE(tab.window->makeFirstResponder(tab.tab->collapseButton()));
    EXPECT_EQ(walk(tab, 1), "collapse, chapter 0") << "into the list at its first row";
    // The chapter row leaves the list forward: through the scroller when it scrolls.
    EXPECT_EQ(walk(tab, scrolls ? 2 : 1), scrolls ? "chapter 0, scroller, below" : "chapter 0, below");
    ASSERT_TRUE(tab.window->makeFirstResponder(tab.tab->collapseButton()));
    walk(tab, 1);
    EXPECT_EQ(walk(tab, 1, NSEventModifierFlags::shift), "chapter 0, collapse") << "and back out above it";
  }
}
