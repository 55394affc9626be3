#include "KitTestSupport.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/Notification.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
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

TEST_F(TableFixture, ADelegateThatReloadsWhileARowIsMadeGetsTheNewRowsMade)
{
  bool reloaded = false;
  rows->onMake = [&](NSTableView& t, long row) {
    if (row == 2 && !reloaded) {
      reloaded = true;
      rows->count = 4;
      t.reloadData();
    }
  };
  table->reloadData();
  ASSERT_EQ(table->numberOfRows(), 4);
  for (long row = 0; row < 4; ++row) {
    auto cell = std::dynamic_pointer_cast<NSTableCellView>(table->view(0, row, false));
    ASSERT_TRUE(cell) << row;
    EXPECT_EQ(cell->textField()->stringValue(), "Row " + std::to_string(row));
    EXPECT_EQ(cell->superview()->frame().minY(), row * 26);
  }
  EXPECT_EQ(table->subviews().size(), 4u);
  EXPECT_EQ(std::count(rows->calls.begin(), rows->calls.end(), "view 2 name"), 2)
      << "the view made before the reload showed the old data";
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

namespace {

// A cell that counts its reuses and carries a subscription-like flag its configure
// must reset.
class CountingCell : public NSTableCellView {
public:
  using NSTableCellView::NSTableCellView;
  void prepareForReuse() override
  {
    ++reuses;
    highlighted = false;
  }
  int reuses = 0;
  bool highlighted = false;
  long shownRow = -1;
};

// Many rows made through makeView, with optional heights per row.
class ManyRows : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return count; }

  std::shared_ptr<NSView> tableView(NSTableView& table, NSTableColumn*, long row) override
  {
    ++asked;
    auto cell = std::dynamic_pointer_cast<CountingCell>(table.makeView("cell", {}));
    if (!cell)
      return nullptr;
    cell->shownRow = row;
    if (row == highlightedRow)
      cell->highlighted = true;
    if (configure)
      configure(*cell, row);
    return cell;
  }

  std::optional<CGFloat> tableViewHeightOfRow(NSTableView&, long row) override
  {
    auto found = heights.find(row);
    return found == heights.end() ? std::nullopt : std::optional<CGFloat>(found->second);
  }

  std::shared_ptr<NSTableRowView> tableViewRowViewForRow(NSTableView&, long row) override
  {
    return row == customRowViewRow ? make<NSTableRowView>() : nullptr;
  }

  long count = 1000;
  long asked = 0;
  long highlightedRow = -1;
  long customRowViewRow = -1;
  std::map<long, CGFloat> heights;
  std::function<void(CountingCell&, long)> configure;
};

// A table of 1,000 rows of 26 points in a scroll view showing 100 points.
struct ScrollingTableFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({300, 300});
    scrollView = make<NSScrollView>(NSRect{0, 0, 300, 100});
    window->contentView()->addSubview(scrollView);
    table = make<NSTableView>(NSRect{0, 0, 300, 100});
    table->addTableColumn(std::make_shared<NSTableColumn>("name"));
    table->register_([this] {
      ++made;
      return make<CountingCell>();
    }, "cell");
    rows = make<ManyRows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    scrollView->setDocumentView(table);
  }

  void scrollTo(CGFloat y) { scrollView->contentView()->scrollTo({0, y}); }

  std::vector<long> madeRows() const
  {
    std::vector<long> shown;
    for (long row = 0; row < table->numberOfRows(); ++row)
      if (table->view(0, row, false))
        shown.push_back(row);
    return shown;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSScrollView> scrollView;
  std::shared_ptr<NSTableView> table;
  std::shared_ptr<ManyRows> rows;
  int made = 0;
};

} // namespace

TEST_F(ScrollingTableFixture, OnlyRowsNearTheVisibleRectangleAreMadeAndTheirCellsAreReused)
{
  table->reloadData();
  EXPECT_EQ(table->frame().height(), 26000) << "the table is as tall as its rows";
  EXPECT_EQ(table->tableColumns()[0]->width(), table->frame().width() - 3) << "the column fills the table";
  // 100 visible points and 25 above and below: rows 0 to 4 (0..125).
  EXPECT_EQ(madeRows(), (std::vector<long>{0, 1, 2, 3, 4}));
  EXPECT_EQ(made, 5);

  scrollTo(2600); // row 100 at the top: rows from 2575 to 2725
  EXPECT_EQ(madeRows(), (std::vector<long>{99, 100, 101, 102, 103, 104}));
  EXPECT_EQ(made, 6) << "the cells scrolled away came back through makeView";
  auto cell = std::dynamic_pointer_cast<CountingCell>(table->view(0, 100, false));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->shownRow, 100);
  EXPECT_EQ(cell->superview()->frame(), NSMakeRect(0, 2600, 300, 26));
  EXPECT_EQ(table->row(cell.get()), 100);

  for (CGFloat y = 0; y < 26000; y += 100) {
    scrollTo(y);
    EXPECT_LE(table->numberOfMadeRows(), 7) << "at most two screens of rows at " << y;
  }
  EXPECT_LE(made, 8);
  EXPECT_EQ(table->rect(999), NSMakeRect(0, 25974, 300, 26));
  EXPECT_EQ(table->row(NSPoint{10, 25980}), 999);
  EXPECT_EQ(table->rows(NSMakeRect(0, 2610, 300, 60)), NSMakeRange(100, 3));

  scrollTo(0);
  scrollView->setFrameSize({400, 200});
  EXPECT_EQ(table->frame().width(), scrollView->contentView()->frame().width()) << "the column follows the clip view";
  EXPECT_EQ(madeRows().size(), 10u) << "a taller clip view shows more rows";
}

// A results list: the table's own scroll view as tall as the table, in a page that an
// outer scroll view shows 100 points of. Every clip view around the table clips it.
TEST_F(ScrollingTableFixture, InsideAScrolledPageOnlyTheRowsThePageShowsAreMade)
{
  auto outer = make<NSScrollView>(NSRect{0, 0, 300, 100});
  auto page = make<FlippedView>(NSRect{0, 0, 300, 26000});
  scrollView->removeFromSuperview();
  scrollView->setFrame({0, 0, 300, 26000});
  page->addSubview(scrollView);
  outer->setDocumentView(page);
  window->contentView()->addSubview(outer);
  table->reloadData();
  EXPECT_EQ(table->frame().height(), 26000);
  // 100 points shown by the page and 25 above and below: rows 0 to 4.
  EXPECT_EQ(madeRows(), (std::vector<long>{0, 1, 2, 3, 4}));

  outer->contentView()->scrollTo({0, 2600}); // row 100 at the page's top
  EXPECT_EQ(madeRows(), (std::vector<long>{99, 100, 101, 102, 103, 104}))
      << "the page's scrolling makes the rows it brings and gives back the others";
  EXPECT_LE(made, 8);
}

TEST_F(ScrollingTableFixture, AReusedCellIsResetBeforeItIsConfiguredAgain)
{
  rows->highlightedRow = 1;
  table->reloadData();
  auto first = std::dynamic_pointer_cast<CountingCell>(table->view(0, 1, false));
  ASSERT_TRUE(first && first->highlighted);
  scrollTo(5000);
  scrollTo(0);
  std::set<const CountingCell*> seen;
  for (long row : madeRows()) {
    auto cell = std::dynamic_pointer_cast<CountingCell>(table->view(0, row, false));
    EXPECT_EQ(cell->highlighted, row == 1) << "row " << row;
    seen.insert(cell.get());
  }
  EXPECT_GT(first->reuses + std::dynamic_pointer_cast<CountingCell>(table->view(0, 0, false))->reuses, 0);
  EXPECT_EQ(table->makeView("unknown", {}), nullptr);
}

TEST_F(ScrollingTableFixture, RowsAskedForOutsideTheVisibleRectangleAreMadeOnDemand)
{
  table->reloadData();
  EXPECT_EQ(table->view(0, 500, false), nullptr);
  auto cell = table->view(0, 500, true);
  ASSERT_TRUE(cell);
  EXPECT_EQ(table->rowView(500, false), cell->superview());
  EXPECT_EQ(table->view(0, 500, false), cell);
  table->selectRowIndexes(IndexSet(500), false);
  table->scrollRowToVisible(500);
  EXPECT_EQ(scrollView->documentVisibleRect().maxY(), table->rect(500).maxY());
  EXPECT_TRUE(table->rowView(500, false)->isSelected());
  EXPECT_EQ(table->rowView(2000, true), nullptr);
}

TEST_F(ScrollingTableFixture, TheDelegateCanGiveARowViewOfItsOwn)
{
  rows->customRowViewRow = 2;
  table->reloadData();
  auto own = table->rowView(2, false);
  ASSERT_TRUE(own);
  EXPECT_EQ(table->view(0, 2, false)->superview(), own);
  table->selectRowIndexes(IndexSet(2), false);
  EXPECT_TRUE(own->isSelected());
}

TEST_F(ScrollingTableFixture, HeightsComeFromTheDelegateAndAreAskedAgainWhenNoted)
{
  rows->heights = {{0, 50}, {3, 10}};
  table->reloadData();
  EXPECT_EQ(table->rect(0), NSMakeRect(0, 0, 300, 52));
  EXPECT_EQ(table->rect(3), NSMakeRect(0, 52 + 26 * 2, 300, 12));
  EXPECT_EQ(table->fittingSize().height, 52 + 12 + 998 * 26);

  rows->heights[3] = 100;
  EXPECT_EQ(table->rect(3).height(), 12) << "asked again only when noted";
  table->noteHeightOfRows(IndexSet(3));
  EXPECT_EQ(table->rect(3).height(), 102);
  EXPECT_EQ(table->rect(4).minY(), 52 + 26 * 2 + 102);
  EXPECT_EQ(table->view(0, 3, false)->superview()->frame().height(), 102) << "the made row follows";
  EXPECT_EQ(table->frame().height(), table->fittingSize().height);
}

TEST_F(ScrollingTableFixture, AutomaticHeightsComeFromTheCellsConstraints)
{
  table->setUsesAutomaticRowHeights(true);
  rows->heights = {{0, 30}}; // only an estimate
  rows->configure = [](CountingCell& cell, long row) {
    if (!cell.subviews().empty())
      cell.subviews().front()->removeFromSuperview();
    auto box = make<NSView>();
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    cell.addSubview(box);
    NSLayoutConstraint::activate({box->topAnchor().constraintEqualTo(cell.topAnchor(), 4),
                                  box->bottomAnchor().constraintEqualTo(cell.bottomAnchor(), -4),
                                  box->leadingAnchor().constraintEqualTo(cell.leadingAnchor()),
                                  box->trailingAnchor().constraintEqualTo(cell.trailingAnchor()),
                                  box->heightAnchor().constraintEqualToConstant(row % 2 ? 40 : 20)});
  };
  table->reloadData();
  EXPECT_EQ(table->rect(0).height(), 30) << "20 + 4 + 4, and the spacing";
  EXPECT_EQ(table->rect(1).height(), 50);
  EXPECT_EQ(table->rect(999).height(), 26) << "rows not made keep the estimate";
  EXPECT_EQ(table->rect(1).minY(), 30);
}

// A row told its height changed follows its cell; a cell that measures nothing at that
// moment (its content is being swapped) keeps the row as it was, not at the estimate.
TEST_F(ScrollingTableFixture, ANotedRowFollowsItsCellAndKeepsItsHeightWhileTheCellMeasuresNothing)
{
  table->setUsesAutomaticRowHeights(true);
  std::map<const CountingCell*, std::shared_ptr<NSLayoutConstraint>> boxHeights;
  rows->configure = [&](CountingCell& cell, long) {
    auto& height = boxHeights[&cell];
    if (height)
      return;
    auto box = make<NSView>();
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    cell.addSubview(box);
    NSLayoutConstraint::activate({box->topAnchor().constraintEqualTo(cell.topAnchor()),
                                  box->bottomAnchor().constraintEqualTo(cell.bottomAnchor()),
                                  box->leadingAnchor().constraintEqualTo(cell.leadingAnchor()),
                                  box->trailingAnchor().constraintEqualTo(cell.trailingAnchor())});
    height = box->heightAnchor().constraintEqualToConstant(60);
    height->setActive(true);
  };
  table->reloadData();
  const auto cell = std::dynamic_pointer_cast<CountingCell>(table->view(0, 0, false));
  ASSERT_TRUE(cell);
  auto& height = boxHeights[cell.get()];
  ASSERT_EQ(table->rect(0).height(), 62);

  height->setConstant(80);
  table->noteHeightOfRows(IndexSet(0));
  EXPECT_EQ(table->rect(0).height(), 82);
  EXPECT_EQ(table->rect(1).minY(), 82);

  height->setActive(false); // the cell's content is taken down for a moment
  table->noteHeightOfRows(IndexSet(0));
  EXPECT_EQ(table->rect(0).height(), 82) << "not the 26 of the estimate";
  EXPECT_EQ(table->rect(1).minY(), 82);

  height->setConstant(40);
  height->setActive(true);
  table->noteHeightOfRows(IndexSet(0));
  EXPECT_EQ(table->rect(0).height(), 42);
  EXPECT_EQ(table->rect(1).minY(), 42);
  EXPECT_EQ(table->rowView(0, false)->frame().height(), 42) << "the made row follows";
}

// A cell that wraps its text at the width it is given measures its height when its frame
// is set: an automatic row fits it at the width it is placed at, not at the one its owner
// sized it to before handing it over.
class WrappingCell : public CountingCell {
public:
  using CountingCell::CountingCell;
  void setFrame(NSRect frame) override
  {
    CountingCell::setFrame(frame);
    if (textHeight)
      textHeight->setConstant(frame.width() < 250 ? 60 : 30);
  }
  std::shared_ptr<NSLayoutConstraint> textHeight;
};

TEST_F(ScrollingTableFixture, AnAutomaticRowFitsItsCellAtTheWidthItIsPlacedAt)
{
  table->register_([] { return make<WrappingCell>(); }, "cell");
  table->setUsesAutomaticRowHeights(true);
  rows->configure = [](CountingCell& counting, long) {
    auto& cell = dynamic_cast<WrappingCell&>(counting);
    if (!cell.textHeight) {
      auto text = make<NSView>();
      text->setTranslatesAutoresizingMaskIntoConstraints(false);
      cell.addSubview(text);
      NSLayoutConstraint::activate({text->topAnchor().constraintEqualTo(cell.topAnchor()),
                                    text->bottomAnchor().constraintEqualTo(cell.bottomAnchor()),
                                    text->leadingAnchor().constraintEqualTo(cell.leadingAnchor()),
                                    text->trailingAnchor().constraintEqualTo(cell.trailingAnchor())});
      cell.textHeight = text->heightAnchor().constraintEqualToConstant(60);
      cell.textHeight->setActive(true);
    }
    cell.setFrame({0, 0, 200, 60}); // measured at a width of its owner's own
  };
  table->reloadData();
  EXPECT_EQ(table->rect(0).height(), 32) << "two lines measured at 200 points, one at 298";
  EXPECT_EQ(table->rect(1).minY(), 32);
  EXPECT_EQ(table->view(0, 0, false)->frame().height(), 30);

  for (const auto& [scrollWidth, rowHeight] : {std::pair{223.0, 62.0}, std::pair{303.0, 32.0}}) {
    scrollView->setFrameSize({scrollWidth, 100});
    SCOPED_TRACE(scrollWidth);
    EXPECT_EQ(table->rect(0).height(), rowHeight) << "the table's new width";
    EXPECT_EQ(table->view(0, 0, false)->frame().height(), rowHeight - 2);
  }
}

// Fitted heights follow what the cells show after a reload and the table's width after
// a resize; reused cells are configured again and the cells of rows gone leave.
TEST_F(ScrollingTableFixture, AReloadRefitsReconfiguredRowsAndAResizeRefitsThem)
{
  table->setUsesAutomaticRowHeights(true);
  std::map<long, CGFloat> extra{{1, 10}};
  std::map<const CountingCell*, std::shared_ptr<NSLayoutConstraint>> boxHeights;
  rows->configure = [&](CountingCell& cell, long row) {
    auto& height = boxHeights[&cell];
    if (!height) { // a box a third as tall as it is wide, and more for some rows, as text wraps
      auto box = make<NSView>();
      box->setTranslatesAutoresizingMaskIntoConstraints(false);
      cell.addSubview(box);
      NSLayoutConstraint::activate({box->topAnchor().constraintEqualTo(cell.topAnchor(), 4),
                                    box->bottomAnchor().constraintEqualTo(cell.bottomAnchor(), -4),
                                    box->leadingAnchor().constraintEqualTo(cell.leadingAnchor()),
                                    box->trailingAnchor().constraintEqualTo(cell.trailingAnchor())});
      height = std::make_shared<NSLayoutConstraint>(box, NSLayoutAttribute::height, NSLayoutRelation::equal, box,
                                                    NSLayoutAttribute::width, 1.0 / 3, 0);
      height->setPriority(999);
      height->setActive(true);
    }
    height->setConstant(extra.count(row) ? extra[row] : 0);
  };
  auto rowHeights = [this] {
    std::vector<CGFloat> heights;
    for (long row = 0; row < 3; ++row)
      heights.push_back(table->rect(row).height());
    return heights;
  };
  table->reloadData();
  // Cells 297 wide: 99 + 8, the extra, and the spacing.
  EXPECT_EQ(rowHeights(), (std::vector<CGFloat>{109, 119, 109}));
  const int madeBefore = made;

  extra = {{0, 50}, {2, 20}};
  table->reloadData();
  EXPECT_EQ(rowHeights(), (std::vector<CGFloat>{159, 109, 129}));
  EXPECT_EQ(made, madeBefore) << "the cells came back through makeView";
  for (long row : madeRows())
    EXPECT_EQ(std::dynamic_pointer_cast<CountingCell>(table->view(0, row, false))->shownRow, row);
  EXPECT_EQ(table->rect(3).minY(), 159 + 109 + 129);
  window->layoutIfNeeded();
  const auto cell = table->view(0, 0, false);
  ASSERT_TRUE(cell && !cell->subviews().empty());
  EXPECT_EQ(cell->subviews().front()->frame().height(), 149) << "laid out at the row's height";

  scrollView->setFrameSize({453, 600}); // cells 450 wide
  EXPECT_EQ(rowHeights(), (std::vector<CGFloat>{210, 160, 180}));
  window->layoutIfNeeded();
  EXPECT_EQ(table->view(0, 0, false)->subviews().front()->frame().height(), 200);

  std::vector<std::shared_ptr<NSView>> before;
  for (long row : madeRows())
    before.push_back(table->view(0, row, false));
  ASSERT_GT(before.size(), 3u);
  rows->count = 1;
  table->reloadData();
  EXPECT_EQ(madeRows(), (std::vector<long>{0}));
  EXPECT_EQ(table->subviews().size(), 1u);
  long attached = 0;
  for (const auto& view : before)
    attached += view->superview() && view->superview()->superview() == table ? 1 : 0;
  EXPECT_EQ(attached, 1) << "the cells of rows gone left the table";
  EXPECT_EQ(table->frame().height(), 600) << "at least as tall as the clip view";
}

TEST_F(ScrollingTableFixture, RowsAreNeitherPlacedNorMadeBetweenBeginAndEndUpdates)
{
  table->reloadData();
  rows->asked = 0;
  table->beginUpdates();
  table->reloadData();
  rows->heights[0] = 60;
  table->noteHeightOfRows(IndexSet(0));
  EXPECT_EQ(rows->asked, 0);
  EXPECT_EQ(table->numberOfMadeRows(), 0);
  EXPECT_EQ(table->rect(1).minY(), 62) << "the geometry is answered already";
  table->endUpdates();
  EXPECT_EQ(madeRows(), (std::vector<long>{0, 1, 2, 3}));
  EXPECT_EQ(rows->asked, 4);
}

// A panel is attached to its window before the window's layout pass gives it its width:
// its table makes its rows in that pass, at the width they show at, and only those.
TEST_F(ScrollingTableFixture, ATableMovedIntoAWindowMakesItsRowsInTheLayoutPassAtTheirWidth)
{
  table->setUsesAutomaticRowHeights(true);
  rows->configure = [](CountingCell& cell, long) {
    if (!cell.subviews().empty())
      return;
    auto box = make<NSView>(); // a third as tall as it is wide, as wrapping text is
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    cell.addSubview(box);
    NSLayoutConstraint::activate({box->topAnchor().constraintEqualTo(cell.topAnchor()),
                                  box->bottomAnchor().constraintEqualTo(cell.bottomAnchor()),
                                  box->leadingAnchor().constraintEqualTo(cell.leadingAnchor()),
                                  box->trailingAnchor().constraintEqualTo(cell.trailingAnchor())});
    auto height = std::make_shared<NSLayoutConstraint>(box, NSLayoutAttribute::height, NSLayoutRelation::equal, box,
                                                       NSLayoutAttribute::width, 1.0 / 3, 0);
    height->setPriority(999);
    height->setActive(true);
  };
  scrollView->removeFromSuperview();
  table->reloadData();
  ASSERT_EQ(table->numberOfMadeRows(), 0) << "out of a window nothing shows";

  window->contentView()->addSubview(scrollView);
  EXPECT_EQ(table->numberOfMadeRows(), 0) << "no row before the window lays the panel out";
  EXPECT_EQ(rows->asked, 0);

  scrollView->setFrameSize({153, 100}); // the width the pass gives it: cells 150 wide
  window->layoutIfNeeded();
  EXPECT_EQ(madeRows(), (std::vector<long>{0, 1, 2})) << "the rows 125 points show, fitted at 150";
  EXPECT_EQ(table->rect(0).height(), 52) << "50 and the spacing";
}
