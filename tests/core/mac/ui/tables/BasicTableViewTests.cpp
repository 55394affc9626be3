#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "support/BookViewModelOf.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

class TableItem : public NSView {
public:
  using NSView::NSView;
  bool acceptsFirstResponder() const override { return true; }
  bool resignFirstResponder() override
  {
    ++resigned;
    return NSView::resignFirstResponder();
  }
  int resigned = 0;
};

// Cells with as many item views as the row's whole number says.
// A cell that lets clicks reach the table, as a row's padding does.
class ClickThroughCell : public BasicTableCellView {
public:
  using BasicTableCellView::BasicTableCellView;
  void mouseDown(const NSEvent& event) override { NSView::mouseDown(event); }
  void mouseUp(const NSEvent& event) override { NSView::mouseUp(event); }
};

class Cells : public BasicTableViewDataSource {
public:
  std::shared_ptr<NSView> tableView(BasicTableView&, long row, const std::any& item, bool isLastRow) override
  {
    made.push_back({row, isLastRow});
    std::shared_ptr<BasicTableCellView> cell = clickThrough ? make<ClickThroughCell>(NSRect{0, 0, 200, 24})
                                                            : make<BasicTableCellView>(NSRect{0, 0, 200, 24});
    std::vector<std::shared_ptr<NSView>> items;
    const int count = std::any_cast<int>(&item) ? std::any_cast<int>(item) : 0;
    for (int i = 0; i < count; ++i) {
      items.push_back(make<TableItem>(NSRect{10.0 + 30 * i, 2, 20, 20}));
      cell->addSubview(items.back());
    }
    cell->setItemResponders(items);
    cell->pressed().subscribe([this, row] { ++presses[row]; });
    cells[row] = cell;
    return cell;
  }

  bool clickThrough = false;
  std::vector<std::pair<long, bool>> made;
  std::map<long, int> presses;
  std::map<long, std::shared_ptr<BasicTableCellView>> cells;
};

struct Table {
  Table()
  {
    table = kit.add(make<BasicTableView>(NSRect{10, 10, 200, 250}));
    table->addTableColumn(std::make_shared<NSTableColumn>("column"));
    table->configure("TableTest", cells, [this](std::optional<CGFloat> height) { heights.push_back(height); });
  }
  // Rows with the given numbers of item views.
  void load(const std::vector<int>& items)
  {
    std::vector<std::any> content;
    for (int count : items)
      content.emplace_back(count);
    table->loadContent(content);
  }
  BasicTableCellView& cell(long row) { return *cells->cells.at(row); }
  // Which item of the row's cell holds the keyboard focus, or -1.
  int focusedItem(long row)
  {
    const auto& items = cell(row).itemsResponders();
    for (std::size_t i = 0; items && i < items->size(); ++i)
      if (kit.window->firstResponder() == (*items)[i])
        return int(i);
    return -1;
  }

  KitWindow kit{{400, 300}};
  std::shared_ptr<Cells> cells = std::make_shared<Cells>();
  std::shared_ptr<BasicTableView> table;
  std::vector<std::optional<CGFloat>> heights;
};

TEST(BasicTableView, ConfiguringSetsTheTableUpAsItsOwnSourceAndDelegate)
{
  Table t;
  EXPECT_EQ(t.table->debugName(), "TableTest");
  EXPECT_EQ(t.table->myDataSource(), t.cells);
  EXPECT_EQ(t.table->dataSource().get(), static_cast<NSTableViewDataSource*>(t.table.get()));
  EXPECT_EQ(t.table->delegate().get(), static_cast<NSTableViewDelegate*>(t.table.get()));
  EXPECT_TRUE(near(t.table->backgroundColor()->cgColor(), paletteAllOnes()->cgColor()));
  EXPECT_EQ(t.table->selectionHighlightStyle(), NSTableViewSelectionHighlightStyle::none);
  EXPECT_TRUE(t.table->acceptsFirstResponder());
  EXPECT_FALSE(t.table->setFirstOnFirst());
}

TEST(BasicTableView, EveryLoadReportsTheHeightAtOnceAndAgainOneSecondLater)
{
  Table t;
  t.load({});
  EXPECT_EQ(t.heights, (std::vector<std::optional<CGFloat>>{0.0}));
  advanceClock(0.99);
  EXPECT_EQ(t.heights.size(), 1u);
  advanceClock(0.02);
  EXPECT_EQ(t.heights, (std::vector<std::optional<CGFloat>>{0.0, 0.0}));

  t.heights.clear();
  t.load({1, 2, 0});
  const CGFloat fitting = t.table->fittingSize().height;
  EXPECT_GT(fitting, 3 * 24.0);
  EXPECT_EQ(t.heights, (std::vector<std::optional<CGFloat>>{fitting}));
  advanceClock(1.0);
  EXPECT_EQ(t.heights, (std::vector<std::optional<CGFloat>>{fitting, fitting}));
  EXPECT_EQ(t.cells->made.back(), (std::pair<long, bool>{2, true})) << "the last row is told it is last";
}

// The table itself hears the key, as it does when it is first responder and no item
// of a cell holds the focus.
NSEvent key(std::uint16_t code, const std::shared_ptr<NSWindow>& window)
{
  return NSEvent::keyEvent(NSEventType::keyDown, {}, 0, window, code == NSKeyCode::space ? " " : "\r",
                           code == NSKeyCode::space ? " " : "\r", false, code);
}

// Passes on what reaches it up the responder chain.
class Recorder : public NSView {
public:
  using NSView::NSView;
  void keyDown(const NSEvent& event) override { passed.push_back(event.keyCode()); }
  std::vector<int> passed;
};

TEST(BasicTableView, ReturnAndSpacePressTheSelectedRowOnceAndOtherKeysGoToThePlatform)
{
  Table t;
  t.load({1, 1, 1});
  auto recorder = make<Recorder>(NSRect{0, 0, 400, 300});
  t.kit.window->setContentView(recorder);
  recorder->addSubview(t.table);
  t.table->keyDown(key(NSKeyCode::returnKey, t.kit.window));
  EXPECT_TRUE(t.cells->presses.empty()) << "no selected row, no focused cell";
  EXPECT_TRUE(recorder->passed.empty()) << "not passed on";

  t.table->selectRowIndexes(IndexSet(1), false);
  t.cells->presses.clear();
  t.table->keyDown(key(NSKeyCode::space, t.kit.window));
  EXPECT_EQ(t.cells->presses, (std::map<long, int>{{1, 1}})) << "exactly once, on the selected row";
  t.table->keyDown(key(NSKeyCode::returnKey, t.kit.window));
  EXPECT_EQ(t.cells->presses, (std::map<long, int>{{1, 2}}));

  // The remembered focused cell, with no row selected.
  t.table->focusFirstRow();
  t.table->deselectAll({});
  t.table->focusFirstRow();
  EXPECT_EQ(t.table->focusedItemView(), t.cells->cells.at(0));
  t.table->deselectRow(0);
  EXPECT_FALSE(t.table->focusedItemView()) << "a selection change clears the row focus";

  t.table->keyDown(key(NSKeyCode::downArrow, t.kit.window));
  EXPECT_TRUE(recorder->passed.empty()) << "arrows move the selection";
  EXPECT_EQ(t.table->selectedRow(), 0);
  EXPECT_EQ(t.table->focusedItemView(), t.cells->cells.at(0)) << "the move reaches the selection handling";
  t.table->keyDown(key(NSKeyCode::escape, t.kit.window));
  EXPECT_EQ(recorder->passed, std::vector<int>{NSKeyCode::escape}) << "other keys go on";
}

TEST(BasicTableView, ClickingARowLeavesItDeselectedWithItsFirstItemFocused)
{
  NSPlatformSettings::shared().setDoubleClickInterval(0.5);
  TestEvents::resetClickCounter();
  Table t;
  t.cells->clickThrough = true;
  t.load({2, 2, 2});
  const NSRect rowRect = t.table->rect(1);
  TestEvents::click(*t.table, {rowRect.origin.x + 150, rowRect.origin.y + rowRect.height() / 2});
  EXPECT_EQ(t.table->selectedRow(), -1);
  EXPECT_EQ(t.table->currentlySelectedRow(), 1);
  EXPECT_EQ(t.focusedItem(1), 0);

  // Tab from the owner: the second item of the clicked row, then back to the first.
  EXPECT_TRUE(t.table->focusNextItem(true));
  EXPECT_EQ(t.table->selectedRow(), 1) << "the row is selected again";
  EXPECT_EQ(t.focusedItem(1), 1);
  EXPECT_TRUE(t.table->focusPreviousItem());
  EXPECT_EQ(t.focusedItem(1), 0);
}

// Tab ('n') and Shift-Tab ('p') step through the selected row's items from the one the user
// is on; false past either end, where the owner moves the focus out of the table.
TEST(BasicTableView, SteppingInsideTheFocusedRowLeavesItPastEitherEnd)
{
  struct Case {
    int items;
    std::string keys;
    std::string answers; // 'T' or 'F' per key
    std::vector<int> focus;
  };
  const Case cases[] = {
      {3, "nnn", "TTF", {1, 2, 2}}, {2, "nn", "TF", {1, 1}}, {2, "p", "F", {0}},  {2, "npp", "TTF", {1, 0, 0}},
      {1, "n", "F", {0}},           {1, "p", "F", {0}},      {0, "n", "F", {-1}}, {0, "p", "F", {-1}},
  };
  for (const auto& c : cases) {
    Table t;
    t.load({c.items, c.items});
    t.table->selectRowIndexes(IndexSet(0), false);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const bool answer = c.keys[i] == 'n' ? t.table->focusNextItem(false) : t.table->focusPreviousItem();
      EXPECT_EQ(answer, c.answers[i] == 'T') << c.items << " items, " << c.keys << " at " << i;
      EXPECT_EQ(t.focusedItem(0), c.focus[i]) << c.items << " items, " << c.keys << " at " << i;
    }
  }
  Table empty;
  empty.load({});
  EXPECT_FALSE(empty.table->focusNextItem(true));
  EXPECT_FALSE(empty.table->focusPreviousItem());
}

TEST(BasicTableView, StepToTheLastItemThenFalseWithoutWrapping)
{
  Table t;
  t.load({2});
  t.table->selectRowIndexes(IndexSet(0), false);
  auto cell = t.table->selectedCellView();
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->focusNextResponder(true));
  EXPECT_FALSE(cell->focusNextResponder(true));
  EXPECT_EQ(cell->currentResponder(), 1);
}

TEST(BasicTableView, SelectRowClampedSendsRowsOutOfRangeToTheLastRow)
{
  Table t;
  t.load({1, 1, 1, 1, 1});
  for (long asked : {99L, -1L, 5L}) {
    auto cell = t.table->selectRowClamped(asked);
    ASSERT_TRUE(cell) << asked;
    EXPECT_EQ(cell, t.cells->cells.at(4)) << asked;
    EXPECT_EQ(t.table->selectedRow(), 4);
    EXPECT_TRUE(cell->isSelected().value());
  }
  auto second = t.table->selectRowClamped(1);
  EXPECT_EQ(second, t.cells->cells.at(1));
  EXPECT_FALSE(t.cell(4).isSelected().value()) << "the earlier row's focus is cleared";

  Table empty;
  empty.load({});
  EXPECT_FALSE(empty.table->selectRowClamped(3));
  EXPECT_FALSE(empty.table->cellView(0, true));
}

TEST(BasicTableView, TheFocusableRowFallsBackToTheFirst)
{
  Table t;
  t.load({});
  EXPECT_FALSE(t.table->focusableRow());
  t.load({1, 1, 1});
  EXPECT_EQ(t.table->focusableRow(), 0);
  t.table->setCurrentlySelectedRow(7);
  EXPECT_EQ(t.table->focusableRow(), 0);
  t.table->setCurrentlySelectedRow(2);
  EXPECT_EQ(t.table->focusableRow(), 2);
}

TEST(BasicTableView, TheFirstRowWithoutItemsHandsTheFocusToTheSecond)
{
  Table t;
  t.load({0, 2});
  t.table->focusFirstRow();
  EXPECT_EQ(t.table->focusedItemView(), t.cells->cells.at(1));
  EXPECT_EQ(t.table->selectedRow(), 1);
  EXPECT_EQ(t.focusedItem(1), 0);

  Table single;
  single.load({0});
  single.table->focusFirstRow();
  EXPECT_EQ(single.table->focusedItemView(), single.cells->cells.at(0));
}

TEST(BasicTableView, BecomingFirstResponderRestoresTheRememberedRowOrFocusesTheFirst)
{
  Table t;
  t.load({2, 2, 2});
  t.table->cellView(2, false);
  t.table->deselectAll({});
  t.kit.window->makeFirstResponder(t.kit.content);
  EXPECT_TRUE(t.kit.window->makeFirstResponder(t.table));
  EXPECT_EQ(t.focusedItem(2), 0) << "the row's first item holds the focus";
  EXPECT_FALSE(t.table->isFirstResponder()) << "told that its item took the focus";
  EXPECT_EQ(t.table->selectedRow(), 2);
  EXPECT_EQ(t.cell(2).currentResponder(), 0) << "restored with its first item current";
  EXPECT_TRUE(t.cell(2).isSelected().value());
  t.kit.window->makeFirstResponder(t.kit.content);
  EXPECT_FALSE(t.table->isFirstResponder());

  t.table->setSetFirstOnFirst(true);
  t.kit.window->makeFirstResponder(t.table);
  EXPECT_EQ(t.table->selectedRow(), 0);

  Table empty;
  empty.load({});
  EXPECT_TRUE(empty.kit.window->makeFirstResponder(empty.table));
  EXPECT_TRUE(empty.table->isFirstResponder());
  EXPECT_EQ(empty.table->selectedRow(), -1);
}

// Keys and clicks as they arrive at the window: Tab enters the table at the row's
// item, and a click elsewhere takes the focus from that item.
TEST(BasicTableView, TabIntoTheTableFocusesTheRowsItemUntilAClickElsewhere)
{
  Table t;
  auto field = t.kit.add(make<NSTextField>(NSRect{220, 10, 150, 24}));
  t.load({2, 2});
  TestEvents::pressKey(*t.kit.window, NSKeyCode::tab);
  ASSERT_EQ(t.focusedItem(0), 0) << "the first row's first item, not the table";
  EXPECT_TRUE(t.cell(0).isSelected().value());
  auto item = std::static_pointer_cast<TableItem>(t.cell(0).itemsResponders()->front());
  EXPECT_EQ(item->resigned, 0);

  TestEvents::click(*field, {5, 5});
  EXPECT_EQ(t.kit.window->firstResponder(), field);
  EXPECT_EQ(item->resigned, 1) << "the item is told that it lost the focus";
  EXPECT_FALSE(t.table->isFirstResponder());
}

TEST(BasicTableView, FocusSelectedRowFocusesTheSelectedRowsFirstItem)
{
  Table t;
  t.load({2, 2, 2});
  EXPECT_FALSE(t.table->focusSelectedRow()) << "nothing selected";
  t.table->selectRowIndexes(IndexSet(0), false);
  EXPECT_TRUE(t.table->focusSelectedRow());
  EXPECT_EQ(t.table->focusedItemView(), t.cells->cells.at(0));
  EXPECT_EQ(t.focusedItem(0), 0);
  EXPECT_TRUE(t.cell(0).isSelected().value());
}

TEST(BasicTableView, FocusingTheSelectedRowScrollsItIntoViewExceptRowZero)
{
  KitWindow kit{{400, 300}};
  auto scroll = kit.add(make<NSScrollView>(NSRect{10, 10, 200, 100}));
  scroll->setHasVerticalScroller(true);
  auto table = make<BasicTableView>(NSRect{0, 0, 200, 100});
  table->addTableColumn(std::make_shared<NSTableColumn>("column"));
  scroll->setDocumentView(table);
  auto cells = std::make_shared<Cells>();
  table->configure("TableTest", cells, {});
  table->loadContent(std::vector<std::any>(20, std::any(1)));
  // Owners size the table to the height it reports.
  table->setFrame(NSRect{0, 0, 200, table->fittingSize().height});
  auto visibleRows = [&] {
    const NSRect visible = scroll->documentVisibleRect();
    return std::pair{table->row(NSPoint{5, visible.minY() + 1}), table->row(NSPoint{5, visible.maxY() - 1})};
  };
  ASSERT_EQ(visibleRows().first, 0);
  ASSERT_LT(visibleRows().second, 12);

  table->selectRowIndexes(IndexSet(12), false);
  ASSERT_TRUE(table->focusSelectedRow());
  const auto [top, bottom] = visibleRows();
  EXPECT_LE(top, 12);
  EXPECT_GE(bottom, 12) << "row 12 is scrolled into view";
  EXPECT_GT(top, 0);

  table->selectRowIndexes(IndexSet(0), false);
  ASSERT_TRUE(table->focusSelectedRow());
  EXPECT_EQ(visibleRows().first, top) << "row 0 is focused where it is, without scrolling";
  EXPECT_TRUE(cells->cells.at(0)->isSelected().value());
}

TEST(BasicTableView, TheDataSourceIsHeldWeakly)
{
  Table t;
  t.cells.reset();
  t.load({1, 1});
  EXPECT_FALSE(t.table->view(0, 0, true)) << "no cells once the owner is gone";
}

// A row model of another kind than a book.
class Deck : public RowIdentity {
public:
  std::optional<bool> matches(const RowIdentity& item) const override
  {
    if (!dynamic_cast<const Deck*>(&item))
      return std::nullopt;
    return &item == this;
  }
};

std::any row(std::shared_ptr<RowIdentity> model) { return model; }

TEST(BasicTableView, RowIndexFindsItemsByTheirKind)
{
  Table t;
  auto first = bookViewModelOf("book-1");
  auto second = bookViewModelOf("book-2");
  t.table->setContentData({row(first), row(second)});
  EXPECT_EQ(t.table->rowIndex(row(bookViewModelOf("book-2"))), 1) << "equal by bookid";
  EXPECT_EQ(t.table->rowIndex(row(bookViewModelOf("book-3"))), -1);
  EXPECT_EQ(t.table->rowIndex(std::any()), -1) << "none";
  EXPECT_EQ(t.table->rowIndex(row(std::make_shared<Deck>())), -1) << "an item of another kind";
  EXPECT_EQ(t.table->rowIndex(3), -1);

  auto deck = std::make_shared<Deck>();
  t.table->setContentData({row(std::make_shared<Deck>()), row(deck)});
  EXPECT_EQ(t.table->rowIndex(row(deck)), 1) << "the same object";
  EXPECT_EQ(t.table->rowIndex(row(std::make_shared<Deck>())), -1);

  t.table->setContentData({row(first), row(deck)});
  EXPECT_EQ(t.table->rowIndex(row(deck)), -1) << "rows of mixed kinds apply to no kind";
  t.table->setContentData({row(first), std::any()});
  EXPECT_EQ(t.table->rowIndex(row(first)), -1) << "a row that is none";

  t.table->setContentData({4, 7, 7});
  EXPECT_EQ(t.table->rowIndex(7), 1);
  EXPECT_EQ(t.table->rowIndex(8), -1);
  t.table->setContentData({});
  EXPECT_EQ(t.table->rowIndex(7), -1);
}

TEST(BasicTableView, TheRotorItemIsTheLabelAndTheCell)
{
  Table t;
  EXPECT_EQ(t.table->rotorItemLabel(), "");
  t.table->setAccessibilityLabel("Bookmarks");
  EXPECT_EQ(t.table->rotorItemLabel(), "Bookmarks");
  EXPECT_EQ(t.table->rotorItemElement(), t.table->cell());
}

TEST(BasicTableView, AccessibilitySelectionFocusesTheChosenRow)
{
  Table t;
  t.load({2, 2, 2});
  t.table->setAccessibilitySelectedRows({t.cells->cells.at(2)});
  EXPECT_EQ(t.table->selectedRow(), 2);
  EXPECT_EQ(t.table->focusedItemView(), t.cells->cells.at(2));
  EXPECT_EQ(t.focusedItem(2), 0);
}

} // namespace
