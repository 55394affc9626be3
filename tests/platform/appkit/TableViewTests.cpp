#include "KitTestSupport.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/Notification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Ten labelled rows; records the delegate calls it gets.
class Rows : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return count; }

  std::shared_ptr<NSView> tableView(NSTableView& table, NSTableColumn* column, long row) override
  {
    calls.push_back("view " + std::to_string(row) + (column ? " " + column->identifier() : ""));
    if (onMake)
      onMake(table, row);
    auto cell = make<NSTableCellView>();
    auto label = NSTextField::labelWithString("Row " + std::to_string(row));
    cell->addSubview(label);
    cell->setTextField(label);
    return cell;
  }

  bool tableViewShouldSelectRow(NSTableView&, long row) override { return row != refused; }

  void tableViewSelectionIsChanging(const Notification&) override { calls.push_back("changing " + rows()); }

  void tableViewSelectionDidChange(const Notification&) override
  {
    const NSEvent* event = NSEvent::currentEvent();
    calls.push_back("did change " + rows() + (event && event->type() == NSEventType::leftMouseUp ? " at mouse-up" : ""));
    if (onChange)
      onChange();
  }

  std::string rows() const
  {
    std::string text;
    for (std::size_t index : table->selectedRowIndexes())
      text += (text.empty() ? "" : ",") + std::to_string(index);
    return "[" + text + "]";
  }

  long count = 10;
  long refused = -1;
  NSTableView* table = nullptr;
  std::vector<std::string> calls;
  std::function<void(NSTableView&, long)> onMake;
  std::function<void()> onChange;
};

struct TableFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({300, 300});
    window->makeKeyAndOrderFront({});
    table = make<NSTableView>(NSRect{0, 0, 300, 300});
    table->addTableColumn(std::make_shared<NSTableColumn>("name"));
    rows = make<Rows>();
    rows->table = table.get();
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->contentView()->addSubview(table);
  }

  // The middle of a row in the table's coordinates.
  NSPoint inRow(long row) const { return {150, table->rect(row).midY()}; }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSTableView> table;
  std::shared_ptr<Rows> rows;
};

using Calls = std::vector<std::string>;

TEST_F(TableFixture, EveryRowIsMadeTopToBottomInARowView)
{
  table->reloadData();
  EXPECT_EQ(table->numberOfRows(), 10);
  EXPECT_EQ(rows->calls.size(), 10u);
  EXPECT_EQ(rows->calls.front(), "view 0 name");
  const NSRect first = table->rect(0);
  const NSRect second = table->rect(1);
  EXPECT_EQ(first, NSMakeRect(0, 0, 300, 26)) << "row height 24 and the intercell spacing of 2";
  EXPECT_EQ(second.minY(), 26);
  auto cell = std::dynamic_pointer_cast<NSTableCellView>(table->view(0, 3, false));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textField()->stringValue(), "Row 3");
  EXPECT_TRUE(std::dynamic_pointer_cast<NSTableRowView>(cell->superview()));
  EXPECT_EQ(table->row(cell->textField().get()), 3);
  EXPECT_EQ(table->row(table.get()), -1);
  EXPECT_EQ(table->view(0, 10, true), nullptr);
  EXPECT_EQ(table->fittingSize().height, 260);
  EXPECT_EQ(table->rows(NSMakeRect(0, 30, 300, 40)), NSMakeRange(1, 2));
  // In window coordinates row 0 is at the top of the unflipped window.
  EXPECT_EQ(cell->superview()->convertTo(cell->superview()->bounds(), nullptr).maxY(), 300 - 3 * 26);
}

TEST_F(TableFixture, ARowAskedForWhileItIsMadeIsNotMadeAgain)
{
  std::vector<bool> answers;
  rows->onMake = [&](NSTableView& t, long row) {
    if (row == 2) {
      answers.push_back(t.view(0, 2, true) == nullptr);  // the row being made
      answers.push_back(t.view(0, 1, true) != nullptr);  // an earlier row exists
      answers.push_back(t.view(0, 5, true) != nullptr);  // a later row is made now
    }
  };
  table->reloadData();
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(std::count(rows->calls.begin(), rows->calls.end(), "view 2 name"), 1);
  EXPECT_EQ(std::count(rows->calls.begin(), rows->calls.end(), "view 5 name"), 1);
  EXPECT_TRUE(table->view(0, 2, false));
}

TEST_F(TableFixture, ArrowKeysMoveTheSelectionAndTellTheDelegate)
{
  table->reloadData();
  rows->calls.clear();
  window->makeFirstResponder(table);
  rows->refused = 2;
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  TestEvents::pressKey(*window, NSKeyCode::upArrow);
  EXPECT_EQ(rows->calls, (Calls{"did change [0]", "did change [1]", "did change [3]", "did change [1]"}))
      << "the refused row is stepped over";
  EXPECT_EQ(table->selectedRow(), 1);

  rows->calls.clear();
  table->selectRowIndexes(IndexSet(9), false);
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  EXPECT_EQ(rows->calls, (Calls{"did change [9]"})) << "the last row stays selected, and nothing is sent";
}

TEST_F(TableFixture, AClickSelectsAtMouseDownAndReportsAtMouseUp)
{
  table->reloadData();
  rows->calls.clear();
  auto label = std::dynamic_pointer_cast<NSTableCellView>(table->view(0, 4, false))->textField();
  TestEvents::mouseDown(*label, {1, 1});
  EXPECT_EQ(rows->calls, (Calls{"changing [4]"}));
  EXPECT_EQ(window->firstResponder(), table) << "a click on a row's label focuses the table";
  TestEvents::mouseUp(*label, {1, 1});
  EXPECT_EQ(rows->calls, (Calls{"changing [4]", "did change [4] at mouse-up"}));

  rows->calls.clear();
  TestEvents::resetClickCounter();
  TestEvents::click(*table, inRow(4));
  EXPECT_TRUE(rows->calls.empty()) << "clicking the selected row changes nothing";
}

TEST_F(TableFixture, SelectionCallsAreSentInsideTheCallAlsoWhenTheDelegateChangesItAgain)
{
  table->reloadData();
  rows->calls.clear();
  // As a list that focuses the clicked row and then deselects it again.
  rows->onChange = [&] {
    if (table->selectedRow() == 6)
      table->deselectRow(6);
  };
  table->selectRowIndexes(IndexSet(6), false);
  EXPECT_EQ(rows->calls, (Calls{"did change [6]", "did change []"}));
  EXPECT_EQ(table->selectedRow(), -1);

  rows->onChange = nullptr;
  rows->calls.clear();
  table->deselectAll({});
  table->deselectRow(3);
  EXPECT_TRUE(rows->calls.empty()) << "nothing was selected";
  table->selectRowIndexes({2, 3}, false);
  EXPECT_EQ(table->selectedRowIndexes(), IndexSet(3)) << "one row at most without multiple selection";
  table->setAllowsMultipleSelection(true);
  table->selectRowIndexes(IndexSet(5), true);
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{3, 5}));
  table->setAllowsEmptySelection(false);
  table->deselectAll({});
  EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{3, 5}));
}

TEST_F(TableFixture, AReloadDropsRowsThatAreGone)
{
  table->reloadData();
  table->selectRowIndexes(IndexSet(8), false);
  rows->calls.clear();
  rows->count = 5;
  table->reloadData();
  EXPECT_EQ(table->numberOfRows(), 5);
  EXPECT_EQ(table->selectedRow(), -1);
  EXPECT_EQ(rows->calls.back(), "did change []");
  EXPECT_EQ(table->subviews().size(), 5u) << "the old rows left the table";
}

TEST_F(TableFixture, AssistiveTechnologiesSelectRowsThroughTheirElements)
{
  table->reloadData();
  auto cell = table->view(0, 7, false);
  auto rowView = cell->superview();
  table->setAccessibilitySelectedRows({rowView});
  EXPECT_EQ(table->selectedRow(), 7);
  ASSERT_EQ(table->accessibilitySelectedRows().size(), 1u);
  EXPECT_EQ(table->accessibilitySelectedRows()[0], rowView);
  EXPECT_EQ(table->accessibilityRole(), NSAccessibilityTableRole);
  EXPECT_EQ(table->accessibilityChildren().size(), 10u) << "its rows";
}

} // namespace

TEST_F(TableFixture, TheSelectedRowIsScrolledIntoTheEnclosingScrollView)
{
  rows->count = 30;
  auto scrollView = make<NSScrollView>(NSRect{0, 0, 300, 100});
  table->removeFromSuperview();
  table->reloadData();
  table->setFrameSize({300, table->fittingSize().height});
  scrollView->setDocumentView(table);
  window->contentView()->addSubview(scrollView);
  window->makeFirstResponder(table);

  table->selectRowIndexes(IndexSet(9), false);
  table->scrollRowToVisible(9);
  EXPECT_EQ(scrollView->documentVisibleRect().maxY(), table->rect(9).maxY());
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  EXPECT_EQ(table->selectedRow(), 10);
  EXPECT_EQ(scrollView->documentVisibleRect().maxY(), table->rect(10).maxY());
  table->scrollRowToVisible(0);
  EXPECT_EQ(scrollView->documentVisibleRect().minY(), 0);
  table->scrollRowToVisible(99); // out of range: nothing
  EXPECT_EQ(scrollView->documentVisibleRect().minY(), 0);
}
