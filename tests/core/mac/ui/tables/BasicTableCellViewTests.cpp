#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSTrackingArea.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A focusable item view of a cell.
class Item : public NSView {
public:
  using NSView::NSView;
  bool acceptsFirstResponder() const override { return true; }
};

struct CellWithItems {
  explicit CellWithItems(int count)
  {
    cell = kit.add(make<BasicTableCellView>(NSRect{10, 10, 300, 40}));
    for (int i = 0; i < count; ++i) {
      items.push_back(make<Item>(NSRect{10.0 + 40 * i, 5, 30, 30}));
      cell->addSubview(items.back());
    }
    cell->setItemResponders(items);
  }
  // Which item holds the keyboard focus, or -1.
  int focused() const
  {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (kit.window->firstResponder() == items[i])
        return int(i);
    return -1;
  }

  KitWindow kit;
  std::shared_ptr<BasicTableCellView> cell;
  std::vector<std::shared_ptr<NSView>> items;
};

TEST(BasicTableCellView, ANewCellHasItsDefaults)
{
  auto cell = make<BasicTableCellView>(NSRect{0, 0, 100, 30});
  EXPECT_FALSE(cell->isSelected().value());
  EXPECT_FALSE(cell->currentResponder());
  EXPECT_FALSE(cell->hasItemResponders());
  EXPECT_EQ(cell->borderColor(), paletteDefaultBackground());
  EXPECT_EQ(cell->backgroundColor(), paletteAllOnes());
  EXPECT_FALSE(cell->layer());
}

// One step of a cell's item stepping: the operation, and what follows.
struct Step {
  const char* op;
  bool answer;
  std::optional<long> index;
  int focused;
};

struct SteppingCase {
  const char* what;
  int items;
  std::optional<long> start;
  std::vector<Step> steps;
};

bool run(BasicTableCellView& cell, const std::string& op)
{
  if (op == "next")
    return cell.focusNextResponder(true);
  if (op == "next from first")
    return cell.focusNextResponder(false);
  if (op == "previous")
    return cell.focusPreviousResponder();
  if (op == "restore")
    return cell.restoreCurrentResponder();
  ADD_FAILURE() << op;
  return false;
}

TEST(BasicTableCellView, SteppingThroughTheItemsNeverWrapsAndAnswersFalseWhenExhausted)
{
  const SteppingCase cases[] = {
      {"three items, forward skipping the first",
       3,
       std::nullopt,
       {{"next", true, 1, 1}, {"next", true, 2, 2}, {"next", false, 2, 2}}},
      {"three items, forward from the first", 3, std::nullopt, {{"next from first", true, 0, 0}}},
      {"one item", 1, std::nullopt, {{"next", true, 0, 0}, {"next", false, 0, 0}}},
      {"two items, back from the second", 2, 1, {{"previous", true, 0, 0}, {"previous", false, 0, 0}}},
      {"no current item, back", 2, std::nullopt, {{"previous", true, 0, 0}}},
      {"no items",
       0,
       std::nullopt,
       {{"next", false, std::nullopt, -1}, {"previous", false, std::nullopt, -1}, {"restore", false, std::nullopt, -1}}},
      {"restore without a current item", 3, std::nullopt, {{"restore", true, 0, 0}}},
      {"restore the current item", 3, 2, {{"restore", true, 2, 2}}},
      {"restore an index outside the list", 3, 5, {{"restore", false, 5, -1}}},
      {"an index past the end steps back to the last item", 3, 3, {{"previous", true, 2, 2}}},
      {"a negative index steps nowhere", 3, -4, {{"next", false, -4, -1}, {"previous", false, -4, -1}}},
  };
  for (const auto& c : cases) {
    CellWithItems fixture(c.items);
    fixture.cell->setCurrentResponder(c.start);
    for (const auto& step : c.steps) {
      EXPECT_EQ(run(*fixture.cell, step.op), step.answer) << c.what << ": " << step.op;
      EXPECT_EQ(fixture.cell->currentResponder(), step.index) << c.what << ": " << step.op;
      EXPECT_EQ(fixture.focused(), step.focused) << c.what << ": " << step.op;
    }
  }
}

TEST(BasicTableCellView, AnEqualListKeepsTheCurrentItemAndAChangedOneForgetsIt)
{
  CellWithItems fixture(3);
  auto& cell = *fixture.cell;
  const auto& items = fixture.items;
  cell.setItemResponders({items[0], items[1]});
  cell.setCurrentResponder(1);
  cell.setItemResponders({items[0], items[1]});
  EXPECT_EQ(cell.currentResponder(), 1);
  cell.setItemResponders({items[0], items[2]});
  EXPECT_FALSE(cell.currentResponder());
  cell.setCurrentResponder(1);
  cell.setItemsResponders(cell.itemsResponders());
  EXPECT_FALSE(cell.currentResponder()) << "the property's setter always forgets";

  cell.setItemResponders({});
  cell.focusFirstResponder();
  EXPECT_FALSE(cell.currentResponder()) << "no items, nothing focused";
}

TEST(BasicTableCellView, FocusingAnItemByViewMakesItCurrentAndItsWindowKey)
{
  CellWithItems fixture(3);
  fixture.cell->focusResponder(fixture.items[2]);
  EXPECT_EQ(fixture.cell->currentResponder(), 2);
  EXPECT_EQ(fixture.focused(), 2);
  EXPECT_TRUE(fixture.kit.window->isKeyWindow());

  fixture.cell->focusResponder(make<Item>(NSRect{}));
  EXPECT_EQ(fixture.cell->currentResponder(), 2) << "not an item of the cell";

  fixture.cell->setInitialResponder(fixture.kit.window.get());
  EXPECT_EQ(fixture.kit.window->initialFirstResponder(), fixture.items[0]);
}

TEST(BasicTableCellView, AnItemOutsideAWindowIsNotFocusedButTheIndexStillMoves)
{
  auto cell = make<BasicTableCellView>(NSRect{0, 0, 100, 30});
  cell->setItemResponders({make<Item>(NSRect{}), make<Item>(NSRect{})});
  EXPECT_TRUE(cell->focusNextResponder(true));
  EXPECT_EQ(cell->currentResponder(), 1);
}

TEST(BasicTableCellView, ClicksFollowTheBaseViewsRule)
{
  NSPlatformSettings::shared().setDoubleClickInterval(0.5);
  TestEvents::resetClickCounter();
  KitWindow kit;
  auto cell = kit.add(make<BasicTableCellView>(NSRect{20, 20, 80, 30}));
  int presses = 0;
  cell->pressed().subscribe([&] { ++presses; });
  TestEvents::click(*cell, {40, 15});
  advanceClock(0.49);
  EXPECT_EQ(presses, 0);
  advanceClock(0.02);
  EXPECT_EQ(presses, 1);

  advanceClock(1);
  TestEvents::click(*cell, {40, 15});
  advanceClock(0.1);
  TestEvents::click(*cell, {40, 15});
  EXPECT_EQ(presses, 2) << "a double click presses at once";
  advanceClock(2);
  EXPECT_EQ(presses, 2) << "and only once";

  TestEvents::resetClickCounter();
  TestEvents::mouseDown(*cell, {40, 15}, 1);
  TestEvents::mouseUp(*cell, {81, 15}, 1);
  advanceClock(2);
  EXPECT_EQ(presses, 2) << "released outside the frame";
}

TEST(BasicTableCellView, HoverIsReportedThroughTheCellsOwnTrackingAreaOnly)
{
  KitWindow kit;
  auto cell = kit.add(make<BasicTableCellView>(NSRect{100, 100, 50, 50}));
  std::vector<std::string> log;
  cell->enteredTrackingArea().subscribe([&] { log.push_back("entered"); });
  cell->leftTrackingArea().subscribe([&](bool value) { log.push_back(value ? "left true" : "left false"); });
  auto foreign = std::make_shared<NSTrackingArea>(
      NSRect{0, 0, 50, 50},
      NSTrackingAreaOptions{NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways}, cell,
      NSTrackingArea::UserInfo{{"tag", std::string("other")}});
  cell->addTrackingArea(foreign);
  TestEvents::moveMouse(*kit.window, {120, 120});
  TestEvents::moveMouse(*kit.window, {10, 10});
  EXPECT_TRUE(log.empty());

  cell->addOwnTrackingArea();
  cell->addOwnTrackingArea();
  EXPECT_EQ(cell->trackingAreas().size(), 2u) << "one own area besides the foreign one";
  TestEvents::moveMouse(*kit.window, {120, 120});
  TestEvents::moveMouse(*kit.window, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"entered", "left false"}));

  cell->removeOwnTrackingAreas();
  ASSERT_EQ(cell->trackingAreas().size(), 1u);
  EXPECT_EQ(cell->trackingAreas().front(), foreign);
}

TEST(BasicTableCellView, ABackgroundColourGivesTheCellALayerPaintedInBothColours)
{
  auto cell = make<BasicTableCellView>(NSRect{0, 0, 100, 30});
  cell->setBorderColor(fromHex("#00FF00"));
  EXPECT_FALSE(cell->layer()) << "the border colour alone waits for the next layer update";
  cell->setBackgroundColor(fromHex("#FF0000"));
  ASSERT_TRUE(cell->layer());
  EXPECT_TRUE(near(*cell->layer()->backgroundColor(), rgb(0xFF0000)));
  EXPECT_TRUE(near(*cell->layer()->borderColor(), rgb(0x00FF00)));
  EXPECT_EQ(cell->layer()->borderWidth(), 0) << "no border width of its own";
}

TEST(BasicTableCellView, ItsLayerColoursFollowTheSystemTurningDarkAndBack)
{
  KitWindow kit;
  auto cell = kit.add(make<BasicTableCellView>(NSRect{0, 0, 100, 30}));
  cell->setBackgroundColor(NSColor::colorWithName("cell", [](const NSAppearance& appearance) {
    return fromHex(appearance.isDark() ? "#202226" : "#F6F8FC");
  }));
  EXPECT_TRUE(near(*cell->layer()->backgroundColor(), rgb(0xF6F8FC)));
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  EXPECT_TRUE(near(*cell->layer()->backgroundColor(), rgb(0x202226)));
  NSApp->setAppearance(nullptr);
  EXPECT_TRUE(near(*cell->layer()->backgroundColor(), rgb(0xF6F8FC)));
}

TEST(BasicTableCellView, SelectionIsPublishedToEverySubscriber)
{
  auto cell = make<BasicTableCellView>(NSRect{0, 0, 100, 30});
  std::vector<bool> seen;
  auto subscription = cell->isSelected().publisher().sink([&](bool value) { seen.push_back(value); });
  cell->isSelected() = true;
  cell->isSelected() = true;
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
}

} // namespace
