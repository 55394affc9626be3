#include "TOCTestBooks.h"

#include "core/mac/controllers/Reader/Book/TOCItemCellView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

NSAttributedString::Attributes plain() { return {{NSAttributedString::Key::font, systemFont14()}}; }
NSAttributedString::Attributes small() { return {{NSAttributedString::Key::font, systemFont12()}}; }

// A row in a window, every callback writing its name down.
struct RowFixture : ::testing::Test {
  RowFixture()
  {
    window = make<NSWindow>(NSRect{{100, 100}, {342, 40}});
    cell = TOCItemCellView::makeWithViews();
    cell->setFrame({0, 0, 342, 40});
    window->contentView()->addSubview(cell);
    window->makeKeyAndOrderFront({});
  }

  void configure(std::optional<bool> disclosure, bool current = false, std::string title = "Muscles",
                 std::string page = "12")
  {
    TOCItemCellView::Callbacks callbacks;
    auto note = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
    callbacks.actionMethod = note("action");
    callbacks.toggleExpandedMethod = [this](const std::shared_ptr<DisclosureButton>& button) {
      calls.push_back(button == cell->disclosureButton() ? "toggle" : "toggle without the chevron");
    };
    callbacks.tabMethod = note("tab");
    callbacks.backtabMethod = note("backtab");
    callbacks.downArrowMethod = note("down");
    callbacks.upArrowMethod = note("up");
    cell->configure(title, plain(), systemFont14(), page, small(), 16, 40, current, disclosure, std::move(callbacks));
    window->contentView()->layoutSubtreeIfNeeded();
  }

  void key(const std::shared_ptr<NSView>& on, std::uint16_t code, NSEventModifierFlags modifiers = {})
  {
    ASSERT_TRUE(window->makeFirstResponder(on));
    TestEvents::pressKey(*window, code, modifiers);
    settleToc();
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<TOCItemCellView> cell;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(RowFixture, KeysOnTheTitleAndTheChevronReachTheirCallbacks)
{
  struct Case {
    const char* what;
    std::optional<bool> disclosure;
    bool onChevron;
    std::uint16_t key;
    NSEventModifierFlags modifiers;
    Calls expected;
  };
  const NSEventModifierFlags none{};
  const std::vector<Case> cases{
      {"Tab on a leaf's title", std::nullopt, false, NSKeyCode::tab, none, {"tab"}},
      {"Shift-Tab on a leaf's title", std::nullopt, false, NSKeyCode::tab, NSEventModifierFlags::shift, {"backtab"}},
      {"Down on a leaf's title", std::nullopt, false, NSKeyCode::downArrow, none, {"down"}},
      {"Up on a leaf's title", std::nullopt, false, NSKeyCode::upArrow, none, {"up"}},
      {"Left on a leaf's title", std::nullopt, false, NSKeyCode::leftArrow, none, {}},
      {"Tab on the chevron", false, true, NSKeyCode::tab, none, {"tab"}},
      {"Down on the chevron", false, true, NSKeyCode::downArrow, none, {"tab"}},
      {"Up on the chevron", false, true, NSKeyCode::upArrow, none, {"up"}},
      {"Shift-Tab on the chevron", false, true, NSKeyCode::tab, NSEventModifierFlags::shift, {"backtab"}},
      {"Right on a collapsed chevron opens", false, true, NSKeyCode::rightArrow, none, {"toggle"}},
      {"Left on a collapsed chevron", false, true, NSKeyCode::leftArrow, none, {}},
      {"Left on an expanded chevron closes", true, true, NSKeyCode::leftArrow, none, {"toggle"}},
      {"Right on an expanded chevron moves on", true, true, NSKeyCode::rightArrow, none, {}},
  };
  for (const auto& c : cases) {
    configure(c.disclosure);
    take();
    key(c.onChevron ? std::shared_ptr<NSView>(cell->disclosureButton()) : cell->titleButton(), c.key, c.modifiers);
    EXPECT_EQ(take(), c.expected) << c.what;
  }
}

TEST_F(RowFixture, ArrowsMoveTheFocusBetweenTheChevronAndTheTitle)
{
  configure(true);
  key(cell->disclosureButton(), NSKeyCode::rightArrow);
  EXPECT_EQ(window->firstResponder(), cell->titleButton()) << "Right on an open chevron goes to the title";
  key(cell->titleButton(), NSKeyCode::leftArrow);
  EXPECT_EQ(window->firstResponder(), cell->disclosureButton()) << "Left on the title goes back to the chevron";
}

TEST_F(RowFixture, ALeafShowsNoChevronAndTheTitleAloneTakesTheFocus)
{
  configure(std::nullopt);
  EXPECT_TRUE(cell->disclosureButton()->isHidden());
  EXPECT_EQ(cell->disclosureButton()->accessibilityRole(), "");
  ASSERT_TRUE(cell->itemsResponders());
  EXPECT_EQ(*cell->itemsResponders(), (std::vector<std::shared_ptr<NSView>>{cell->titleButton()}));

  configure(false);
  EXPECT_FALSE(cell->disclosureButton()->isHidden());
  EXPECT_EQ(cell->disclosureButton()->accessibilityRole(), NSAccessibilityButtonRole);
  EXPECT_EQ(*cell->itemsResponders(),
            (std::vector<std::shared_ptr<NSView>>{cell->disclosureButton(), cell->titleButton()}));
}

TEST_F(RowFixture, TextsOfTheTitleTheChevronAndTheCurrentBar)
{
  configure(false, true);
  EXPECT_EQ(cell->titleButton()->toolTip(), "Go to Page 12, Muscles");
  EXPECT_EQ(cell->titleButton()->accessibilityLabel(), "Muscles");
  EXPECT_EQ(cell->disclosureButton()->toolTip(), "Chapter contents - Muscles, collapsed");
  EXPECT_EQ(cell->disclosureButton()->accessibilityLabel(), "Chapter contents - Muscles, collapsed");
  auto bar = cell->currentPageLine();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->toolTip(), "Current Page");
  EXPECT_EQ(bar->accessibilityLabel(), "Current Page");
  EXPECT_EQ(bar->backgroundColor(), paletteThemeColor7A());

  cell->setDisclosureState(true);
  EXPECT_EQ(cell->disclosureButton()->state(), NSControlStateValue::on);
  EXPECT_EQ(cell->disclosureButton()->angle(), DisclosureButton::expandedAngle);
  EXPECT_EQ(cell->disclosureButton()->toolTip(), "Chapter contents - Muscles, expanded");

  // A reused row that is not current hides the bar.
  configure(std::nullopt, false, "Bones", "3");
  EXPECT_TRUE(cell->currentPageLine()->isHidden());
  EXPECT_EQ(cell->titleButton()->toolTip(), "Go to Page 3, Bones");
  cell->setDisclosureState(true);
  EXPECT_EQ(cell->disclosureButton()->angle(), DisclosureButton::collapsedAngle) << "a hidden chevron is left alone";
}

TEST_F(RowFixture, AReconfiguredRowAnswersOnlyItsNewCallbacks)
{
  configure(false);
  configure(false);
  cell->titleButton()->performClick({});
  settleToc();
  EXPECT_EQ(take(), Calls{"action"}) << "once, not once per configuration";
}

TEST_F(RowFixture, PressingTheChevronTogglesAndTakesTheFocusBackThreeSecondsLater)
{
  configure(false);
  window->makeFirstResponder(cell->titleButton());
  cell->disclosureButton()->performClick({});
  EXPECT_EQ(take(), Calls{"toggle"});
  VirtualScheduler::current().advance(2.9);
  EXPECT_EQ(window->firstResponder(), cell->titleButton());
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(window->firstResponder(), cell->disclosureButton());
}

TEST_F(RowFixture, WithAScreenReaderOnTheChevronActivatingTheRowToggles)
{
  configure(false);
  NSPlatformSettings::shared().setScreenReaderRunning(true);
  window->makeFirstResponder(cell->disclosureButton());
  cell->titleButton()->performClick({});
  settleToc();
  EXPECT_EQ(take(), Calls{"toggle"});
  window->makeFirstResponder(cell->titleButton());
  cell->titleButton()->performClick({});
  settleToc();
  EXPECT_EQ(take(), Calls{"action"});
  NSPlatformSettings::shared().setScreenReaderRunning(false);
  window->makeFirstResponder(cell->disclosureButton());
  cell->titleButton()->performClick({});
  settleToc();
  EXPECT_EQ(take(), Calls{"action"}) << "without a screen reader the row navigates";
}

TEST_F(RowFixture, HoverColoursTheContentAreaAndIndentationMovesIt)
{
  configure(false);
  EXPECT_EQ(cell->innerViewLeadingConstraint()->constant(), 16);
  auto title = cell->titleButton();
  const NSPoint middle{title->frame().width() / 2, title->frame().height() / 2};
  TestEvents::moveMouse(*title, middle);
  EXPECT_EQ(cell->innerView()->backgroundColor(), paletteHoverBackgroundColor());
  TestEvents::moveMouse(*window, {-20, -20});
  EXPECT_EQ(cell->innerView()->backgroundColor(), paletteTOCBackground());
}

TEST_F(RowFixture, TheChevronSitsLevelWithTheMiddleOfTheTitleBlock)
{
  configure(false);
  auto title = cell->titleButton();
  const CGFloat expected = (title->frame().height() - title->textBlockHeight()) * 0.5 - 5;
  EXPECT_EQ(cell->disclosureButtonTopConstraint()->constant(), expected);
  EXPECT_EQ(title->frame().height(), 40);
  EXPECT_EQ(expected, (40 - title->textBlockHeight()) / 2 - 5);
}

} // namespace
