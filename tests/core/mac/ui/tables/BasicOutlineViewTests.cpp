#include "ui/KitWindow.h"

#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <vector>

namespace {

// A table-of-contents entry; chapters have sections.
class Entry : public NSObject {
public:
  explicit Entry(std::string name, std::vector<std::shared_ptr<Entry>> children = {})
      : name(std::move(name)), children(std::move(children))
  {
  }
  std::string name;
  std::vector<std::shared_ptr<Entry>> children;
};

std::string nameOf(const NSOutlineItem& item)
{
  auto entry = std::dynamic_pointer_cast<Entry>(item);
  return entry ? entry->name : "";
}

// A row as the table of contents makes it: a disclosure button (hidden on sections)
// and a title button, which are the row's focusable items in that order.
class ChapterCell : public BasicTableCellView, public BasicOutlineChapterProtocol {
public:
  using BasicTableCellView::BasicTableCellView;

  void setDisclosureState(bool expanded) override
  {
    if (disclosure->isHidden())
      return;
    disclosure->setState(expanded ? NSControlStateValue::on : NSControlStateValue::off);
    disclosure->setAngle(expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
    disclosure->setAccessibilityLabel(expanded ? "Collapse " + title->title() : "Expand " + title->title());
  }

  std::shared_ptr<DisclosureButton> disclosure;
  std::shared_ptr<BasicButton> title;
};

// The owner: data source, delegate and the wiring of the rows' events to the outline.
class Toc : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  const std::vector<std::shared_ptr<Entry>>& childrenOf(const NSOutlineItem& item) const
  {
    auto entry = std::dynamic_pointer_cast<Entry>(item);
    return entry ? entry->children : roots;
  }
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    return long(childrenOf(item).size());
  }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem) override
  {
    return childrenOf(ofItem)[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override
  {
    return !childrenOf(item).empty() && item;
  }
  std::shared_ptr<NSView> outlineView(NSOutlineView& view, NSTableColumn*, const NSOutlineItem& item) override
  {
    auto* outline = static_cast<BasicOutlineView*>(&view);
    auto cell = make<ChapterCell>(NSRect{0, 0, 300, 26});
    cell->disclosure = make<DisclosureButton>(NSRect{0, 0, 26, 26});
    cell->disclosure->setupAnimation();
    cell->disclosure->rebuildImages();
    cell->disclosure->setHidden(std::dynamic_pointer_cast<Entry>(item)->children.empty());
    cell->title = make<BasicButton>(NSRect{30, 0, 200, 26});
    cell->title->setTitle(nameOf(item));
    cell->addSubview(cell->disclosure);
    cell->addSubview(cell->title);
    cell->setDisclosureState(outline->isItemExpanded(item));
    std::weak_ptr<DisclosureButton> weakButton = cell->disclosure;
    cell->disclosure->pressed().subscribe([outline, item, weakButton] {
      outline->performAfterMainQueue(item, weakButton.lock(), nullptr);
    });
    for (const std::shared_ptr<BasicButton>& focusable : {std::shared_ptr<BasicButton>(cell->disclosure), cell->title}) {
      focusable->setOverrideArrowHandling(true);
      focusable->setOverrideTabHandling(true);
      focusable->downArrowPressed().subscribe([outline] { outline->selectNextRow(); });
      focusable->upArrowPressed().subscribe([outline] { outline->selectPreviousRow(); });
      focusable->tabPressed().subscribe([this, outline] {
        if (!outline->focusNextItem())
          log.push_back("tab out");
      });
      focusable->backTabPressed().subscribe([this, outline] {
        if (!outline->focusPreviousItem())
          log.push_back("back tab out");
      });
    }
    std::vector<std::shared_ptr<NSView>> items;
    if (!cell->disclosure->isHidden())
      items.push_back(cell->disclosure);
    items.push_back(cell->title);
    cell->setItemResponders(items);
    return cell;
  }

  // Some owners hand the keyboard back to the outline when its selection empties.
  void outlineViewSelectionDidChange(const Notification&) override
  {
    auto outline = watched.lock();
    if (!outline)
      return;
    selections.push_back(outline->selectedRow());
    if (outline->selectedRow() == -1 && outline->window())
      outline->window()->makeFirstResponder(outline);
  }

  std::vector<std::shared_ptr<Entry>> roots;
  std::vector<std::string> log;
  std::weak_ptr<BasicOutlineView> watched;
  std::vector<long> selections;
};

struct OutlineFixture : ::testing::Test {
  OutlineFixture()
  {
    TestEvents::resetClickCounter();
    scroll = kit.add(make<NSScrollView>(NSRect{0, 0, 300, 200}));
    outline = make<BasicOutlineView>(NSRect{0, 0, 300, 200});
    outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
    toc = make<Toc>();
    toc->roots = {std::make_shared<Entry>("Cells", std::vector{std::make_shared<Entry>("Membranes"),
                                                               std::make_shared<Entry>("Organelles")}),
                  std::make_shared<Entry>("Genes", std::vector{std::make_shared<Entry>(
                                                                   "Inheritance", std::vector{std::make_shared<Entry>(
                                                                                      "Mendel")}),
                                                               std::make_shared<Entry>("Mutation")}),
                  std::make_shared<Entry>("Evolution")};
    outline->setDataSource(toc);
    outline->setDelegate(toc);
    scroll->setDocumentView(outline);
  }

  std::vector<std::string> shown() const
  {
    std::vector<std::string> names;
    for (long row = 0; row < outline->numberOfRows(); ++row)
      names.push_back(nameOf(outline->item(row)));
    return names;
  }

  std::shared_ptr<ChapterCell> cellAt(long row) const
  {
    return std::dynamic_pointer_cast<ChapterCell>(outline->view(0, row, false));
  }

  std::string focused() const
  {
    auto responder = kit.window->firstResponder();
    for (long row = 0; row < outline->numberOfRows(); ++row)
      if (auto cell = cellAt(row)) {
        if (responder == cell->title)
          return cell->title->title();
        if (responder == cell->disclosure)
          return "disclosure of " + cell->title->title();
      }
    return responder == outline ? "outline" : "elsewhere";
  }

  void click(const std::shared_ptr<NSView>& view)
  {
    TestEvents::click(*view, {13, 13});
    advanceClock(NSEvent::doubleClickInterval() + 0.01);
  }

  KitWindow kit;
  std::shared_ptr<NSScrollView> scroll;
  std::shared_ptr<BasicOutlineView> outline;
  std::shared_ptr<Toc> toc;
};

using Names = std::vector<std::string>;

TEST_F(OutlineFixture, ClickingADisclosureButtonTogglesItsChapterOnTheNextTurnAndTurnsTheChevron)
{
  EXPECT_EQ(shown(), (Names{"Cells", "Genes", "Evolution"}));
  EXPECT_EQ(outline->frameOfOutlineCell(0), NSRect{}) << "no platform triangle";
  auto button = cellAt(0)->disclosure;
  button->performClick({});
  EXPECT_EQ(shown(), (Names{"Cells", "Genes", "Evolution"})) << "deferred to the next main-queue turn";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(shown(), (Names{"Cells", "Membranes", "Organelles", "Genes", "Evolution"}));
  EXPECT_EQ(button->state(), NSControlStateValue::on);
  EXPECT_EQ(button->angle(), DisclosureButton::expandedAngle) << "turned within the half-second group";

  // A real click presses one double-click interval after its release.
  click(button);
  EXPECT_EQ(shown(), (Names{"Cells", "Genes", "Evolution"}));
  advanceClock(0.2);
  EXPECT_GT(button->angle(), 0);
  EXPECT_LT(button->angle(), 180) << "on its way through the half-second turn";
  advanceClock(0.5);
  EXPECT_EQ(button->state(), NSControlStateValue::off);
  EXPECT_EQ(button->angle(), DisclosureButton::collapsedAngle);

  // Toggling never takes the children along.
  outline->toggleItem(toc->roots[1], cellAt(1)->disclosure, nullptr);
  EXPECT_EQ(shown(), (Names{"Cells", "Genes", "Inheritance", "Mutation", "Evolution"}));
  bool completed = false;
  outline->toggleItem(toc->roots[1], cellAt(1)->disclosure, [&] { completed = true; });
  EXPECT_FALSE(completed);
  advanceClock(0.6);
  EXPECT_TRUE(completed) << "the completion runs when the group ends";
}

TEST_F(OutlineFixture, TheKeyboardWalksRowsWithTheArrowsAndItemsWithTabNeverWrapping)
{
  EXPECT_TRUE(kit.window->makeFirstResponder(outline));
  EXPECT_EQ(focused(), "disclosure of Cells") << "the row's first item holds the focus";
  EXPECT_FALSE(outline->isFirstResponder()) << "told that its item took the focus";
  EXPECT_EQ(outline->selectedRow(), 0) << "with no selection the first row";
  EXPECT_EQ(outline->focusedItemView(), cellAt(0));
  EXPECT_EQ(cellAt(0)->currentResponder(), 0) << "its first item current";

  // The owner moves the keyboard into the selected row's items.
  ASSERT_TRUE(outline->selectRow(0));
  EXPECT_EQ(focused(), "disclosure of Cells");
  EXPECT_FALSE(outline->isFirstResponder());

  TestEvents::pressKey(*kit.window, NSKeyCode::tab);
  EXPECT_EQ(focused(), "Cells");
  TestEvents::pressKey(*kit.window, NSKeyCode::tab);
  EXPECT_EQ(toc->log, Names{"tab out"}) << "the items are exhausted; the owner moves focus out";
  EXPECT_EQ(cellAt(0)->currentResponder(), std::nullopt) << "the next entry starts afresh";
  // The owner has not moved the focus: the next Tab enters again at the second item.
  TestEvents::pressKey(*kit.window, NSKeyCode::tab);
  EXPECT_EQ(toc->log, Names{"tab out"});
  EXPECT_EQ(focused(), "Cells");
  EXPECT_EQ(cellAt(0)->currentResponder(), 1);
  TestEvents::pressKey(*kit.window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(focused(), "disclosure of Cells") << "Shift-Tab steps back";

  // Space on the focused disclosure button expands, then Down walks into the sections.
  cellAt(0)->focusFirstResponder();
  TestEvents::pressKey(*kit.window, NSKeyCode::space);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(shown(), (Names{"Cells", "Membranes", "Organelles", "Genes", "Evolution"}));
  TestEvents::pressKey(*kit.window, NSKeyCode::downArrow);
  EXPECT_EQ(outline->selectedRow(), 1);
  EXPECT_EQ(focused(), "Membranes") << "a section's only item";
  for (int i = 0; i < 6; ++i)
    TestEvents::pressKey(*kit.window, NSKeyCode::downArrow);
  EXPECT_EQ(outline->selectedRow(), 4) << "the last row; no wrap-around";
  EXPECT_EQ(focused(), "Evolution");
  for (int i = 0; i < 6; ++i)
    TestEvents::pressKey(*kit.window, NSKeyCode::upArrow);
  EXPECT_EQ(outline->selectedRow(), 0);

  EXPECT_EQ(outline->focusedItemView(), cellAt(0));
}

// Keys and clicks as they arrive at the window: Tab enters the outline at the first
// row's item, and a click elsewhere takes the focus from that item.
TEST_F(OutlineFixture, TabIntoTheOutlineFocusesTheRowsItemUntilAClickElsewhere)
{
  auto field = kit.add(make<NSTextField>(NSRect{310, 10, 80, 24}));
  TestEvents::pressKey(*kit.window, NSKeyCode::tab);
  ASSERT_EQ(focused(), "disclosure of Cells");
  EXPECT_EQ(outline->selectedRow(), 0);
  std::vector<bool> focus;
  auto watching = cellAt(0)->disclosure->focusChange().subscribe([&focus](bool focused) { focus.push_back(focused); });
  TestEvents::click(*field, {5, 5});
  EXPECT_EQ(kit.window->firstResponder(), field);
  EXPECT_EQ(focus, std::vector<bool>{false}) << "the item is told that it lost the focus";
}

TEST_F(OutlineFixture, BecomingFirstResponderWhileARowIsBeingSelectedSelectsThatRow)
{
  ASSERT_TRUE(outline->selectRow(0));
  toc->watched = outline;
  ASSERT_TRUE(outline->selectRow(2));
  EXPECT_EQ(outline->selectedRow(), 2);
  EXPECT_EQ(outline->pendingRow(), std::nullopt);
  ASSERT_FALSE(toc->selections.empty());
  EXPECT_EQ(toc->selections.front(), -1) << "the old focus was cleared first";
  EXPECT_EQ(std::count(toc->selections.begin(), toc->selections.end(), 0), 0)
      << "the outline taking focus meanwhile went to the row being selected, not the first";
  EXPECT_EQ(focused(), "Evolution");
}

TEST_F(OutlineFixture, RowSelectionEdgesAndClamping)
{
  outline->selectNextRow();
  EXPECT_EQ(outline->selectedRow(), 2) << "with no selection: the last row";
  outline->deselectAll({});
  outline->selectPreviousRow();
  EXPECT_EQ(outline->selectedRow(), 0);
  EXPECT_TRUE(outline->selectRowClamped(-5));
  EXPECT_EQ(outline->selectedRow(), 2);
  EXPECT_TRUE(outline->selectRowClamped(1));
  EXPECT_EQ(outline->selectedRow(), 1);
  EXPECT_TRUE(outline->selectRowClamped(3 + 3));
  EXPECT_EQ(outline->selectedRow(), 2);
  EXPECT_FALSE(outline->selectRow(7));
  EXPECT_EQ(outline->selectedRow(), 2) << "out of range changes nothing";

  toc->roots.clear();
  outline->reloadData();
  EXPECT_FALSE(outline->selectRowClamped(0));
  outline->selectNextRow();
  outline->selectPreviousRow();
  EXPECT_EQ(outline->selectedRow(), -1);
  EXPECT_FALSE(outline->focusNextItem());
  outline->resignFocus();
}

TEST_F(OutlineFixture, ExpandAllAndCollapseAllRunAfterTheTurnAndKeepEveryLoadedButtonInStep)
{
  outline->expandAll();
  outline->expandAll();
  EXPECT_EQ(outline->numberOfRows(), 3) << "not in the caller's turn";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(shown(), (Names{"Cells", "Membranes", "Organelles", "Genes", "Inheritance", "Mendel", "Mutation",
                            "Evolution"}));
  for (long row : {0, 3, 4}) {
    EXPECT_EQ(cellAt(row)->disclosure->state(), NSControlStateValue::on) << row;
    EXPECT_EQ(cellAt(row)->disclosure->angle(), 180) << row;
    EXPECT_EQ(cellAt(row)->disclosure->accessibilityLabel(), "Collapse " + cellAt(row)->title->title());
  }
  EXPECT_EQ(cellAt(1)->disclosure->state(), NSControlStateValue::off) << "a hidden button is left alone";

  outline->collapseAll();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(shown(), (Names{"Cells", "Genes", "Evolution"}));
  for (long row : {0, 1})
    EXPECT_EQ(cellAt(row)->disclosure->angle(), 0) << row;
}

TEST_F(OutlineFixture, ExpandingWithAHiddenButtonLeavesItAloneAndWithoutAButtonUpdatesTheLoadedRow)
{
  auto hidden = make<DisclosureButton>(NSRect{0, 0, 26, 26});
  hidden->setHidden(true);
  outline->expandItem(toc->roots[0], hidden);
  EXPECT_EQ(outline->numberOfRows(), 5);
  EXPECT_EQ(hidden->state(), NSControlStateValue::off);
  EXPECT_EQ(cellAt(0)->disclosure->angle(), 0) << "the row's own button was not given";

  outline->expandItem(toc->roots[1], nullptr);
  EXPECT_EQ(cellAt(3)->disclosure->state(), NSControlStateValue::on);
  EXPECT_EQ(cellAt(3)->disclosure->angle(), 180);

  // An item that is not shown does nothing at all.
  auto stranger = std::make_shared<Entry>("Stranger");
  auto button = make<DisclosureButton>(NSRect{0, 0, 26, 26});
  outline->expandItem(stranger, button);
  outline->toggleItem(stranger, button, nullptr);
  EXPECT_EQ(button->state(), NSControlStateValue::off);
}

TEST_F(OutlineFixture, WhileVoiceOverRunsSelectingARowNeverScrolls)
{
  outline->expandItem(nullptr, true);
  for (int i = 0; i < 20; ++i)
    toc->roots.push_back(std::make_shared<Entry>("Appendix " + std::to_string(i)));
  outline->reloadData();
  ASSERT_GT(outline->numberOfRows(), 20);

  NSPlatformSettings::shared().setScreenReaderRunning(true);
  ASSERT_TRUE(outline->selectRow(outline->numberOfRows() - 1));
  EXPECT_EQ(scroll->documentVisibleRect().origin, (NSPoint{0, 0})) << "not scrolled";
  EXPECT_EQ(outline->focusedItemView(), cellAt(outline->numberOfRows() - 1));

  NSPlatformSettings::shared().setScreenReaderRunning(false);
  ASSERT_TRUE(outline->selectRow(outline->numberOfRows() - 2));
  const NSRect visible = scroll->documentVisibleRect();
  const NSRect row = outline->rect(outline->numberOfRows() - 2);
  EXPECT_TRUE(visible.minY() <= row.minY() && row.maxY() <= visible.maxY())
      << "without VoiceOver the row is scrolled into view";
}

TEST_F(OutlineFixture, AnAccessibilitySelectionMovesFocusIntoTheNewCell)
{
  ASSERT_TRUE(outline->selectRow(0));
  ASSERT_EQ(focused(), "disclosure of Cells");
  outline->setAccessibilitySelectedRows({std::static_pointer_cast<NSObject>(outline->view(0, 2, true))});
  EXPECT_EQ(outline->selectedRow(), 2);
  EXPECT_EQ(focused(), "Evolution");
  EXPECT_EQ(outline->focusedItemView(), cellAt(2));
}

// Rows found by value: a highlights list grouped by chapter, rebuilt from new models.
class Section : public NSObject, public OutlineRowIdentity {
public:
  Section(int id, std::vector<std::shared_ptr<NSObject>> items) : id(id), items(std::move(items)) {}
  bool matchesOutlineItem(const OutlineRowIdentity& other) const override
  {
    auto* section = dynamic_cast<const Section*>(&other);
    return section && section->id == id;
  }
  std::optional<long> sectionItemCount() const override { return long(items.size()); }
  int id;
  std::vector<std::shared_ptr<NSObject>> items;
};

// A highlight row model as tables and outlines both look it up: a table by its id
// alone, an outline by its whole value.
class Highlight : public NSObject, public RowIdentity, public OutlineRowIdentity {
public:
  Highlight(int id, std::optional<std::string> note, std::optional<std::string> highlighter)
      : id(id), note(std::move(note)), highlighter(std::move(highlighter))
  {
  }
  std::optional<bool> matches(const RowIdentity& other) const override
  {
    auto* item = dynamic_cast<const Highlight*>(&other);
    return item ? std::optional(item->id == id) : std::nullopt;
  }
  bool matchesOutlineItem(const OutlineRowIdentity& other) const override
  {
    auto* item = dynamic_cast<const Highlight*>(&other);
    return item && item->id == id && item->note == note && item->highlighter == highlighter;
  }
  int id;
  std::optional<std::string> note;
  std::optional<std::string> highlighter;
};

class Highlights : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    auto section = std::dynamic_pointer_cast<Section>(item);
    return section ? long(section->items.size()) : item ? 0 : long(sections.size());
  }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem) override
  {
    auto section = std::dynamic_pointer_cast<Section>(ofItem);
    return section ? section->items[std::size_t(index)] : sections[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override
  {
    return bool(std::dynamic_pointer_cast<Section>(item));
  }
  std::vector<std::shared_ptr<Section>> sections;
};

TEST(OutlineRowLookup, RebuiltSectionsAreFoundByIdAndHighlightsByTheirWholeValue)
{
  KitWindow kit;
  auto outline = kit.add(make<BasicOutlineView>(NSRect{0, 0, 300, 300}));
  outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
  auto model = make<Highlights>();
  model->sections = {std::make_shared<Section>(1, std::vector<std::shared_ptr<NSObject>>{
                                                      std::make_shared<Highlight>(10, std::nullopt, "yellow"),
                                                      std::make_shared<Highlight>(11, "A note", "yellow")}),
                     std::make_shared<Section>(2, std::vector<std::shared_ptr<NSObject>>{
                                                      std::make_shared<Highlight>(20, std::nullopt, std::nullopt)}),
                     std::make_shared<Section>(3, std::vector<std::shared_ptr<NSObject>>{})};
  outline->setDataSource(model);
  outline->setDelegate(model);
  outline->expandItem(nullptr, true);
  ASSERT_EQ(outline->numberOfRows(), 6);

  EXPECT_EQ(outline->row(model->sections[1]), 3) << "by identity";
  EXPECT_EQ(outline->row(std::make_shared<Section>(2, std::vector<std::shared_ptr<NSObject>>{})), 3)
      << "a rebuilt section by its id, past an expanded one";
  EXPECT_EQ(outline->row(std::make_shared<Section>(3, std::vector<std::shared_ptr<NSObject>>{})), 5);
  EXPECT_EQ(outline->row(std::make_shared<Section>(9, std::vector<std::shared_ptr<NSObject>>{})), -1);

  EXPECT_EQ(outline->row(std::make_shared<Highlight>(11, "A note", "yellow")), 2);
  EXPECT_EQ(outline->row(std::make_shared<Highlight>(11, "A changed note", "yellow")), -1);
  EXPECT_EQ(outline->row(std::make_shared<Highlight>(10, std::nullopt, "yellow")), 1);
  EXPECT_EQ(outline->row(std::make_shared<Highlight>(10, std::nullopt, std::nullopt)), -1)
      << "an absent highlighter never equals a present one";
  EXPECT_EQ(outline->row(std::make_shared<Highlight>(20, std::nullopt, std::nullopt)), 4);
  EXPECT_EQ(outline->row(std::make_shared<Entry>("plain")), -1);
  EXPECT_EQ(outline->row(nullptr), -1);

  // The value lookup reaches the expand and collapse operations too.
  outline->collapseItemAnimated(std::make_shared<Section>(1, std::vector<std::shared_ptr<NSObject>>{}), false,
                                nullptr, nullptr);
  advanceClock(0.6);
  EXPECT_EQ(outline->numberOfRows(), 6) << "found, but the platform collapses by identity only";
}

// The same highlights in a table: there a rebuilt highlight is found by its id alone.
TEST(OutlineRowLookup, ATableFindsAHighlightByItsIdWhereTheOutlineNeedsItsWholeValue)
{
  KitWindow kit;
  auto table = kit.add(make<BasicTableView>(NSRect{0, 0, 300, 300}));
  const auto row = [](std::shared_ptr<RowIdentity> model) { return std::any(std::move(model)); };
  table->setContentData({row(std::make_shared<Highlight>(10, std::nullopt, "yellow")),
                         row(std::make_shared<Highlight>(11, "A note", "yellow"))});
  EXPECT_EQ(table->rowIndex(row(std::make_shared<Highlight>(11, "A changed note", "green"))), 1);
  EXPECT_EQ(table->rowIndex(row(std::make_shared<Highlight>(12, "A note", "yellow"))), -1);
}

} // namespace
