#include "ui/KitWindow.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/OneButtonViewController.h"
#include "core/mac/ui/controllers/SimpleButtonViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

struct MenuRows : ::testing::Test {
  MenuRows()
  {
    registerUIKitScenes();
    TestEvents::resetClickCounter();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  }

  template <class Controller>
  std::shared_ptr<Controller> row(NSPoint at)
  {
    auto storyboard = make<NSStoryboard>("Common");
    auto controller = instantiateControllerOrFail<Controller>(*storyboard);
    auto view = controller->view();
    view->setFrameOrigin(at);
    kit.add(view);
    return controller;
  }

  void configure(SingleButtonViewController& controller, std::string title, std::optional<NSSize> size = std::nullopt,
                 std::shared_ptr<NSImage> image = nullptr)
  {
    controller.configure(
        title, std::nullopt, image, paletteBrighterText(), 16, paletteAllOnes(), systemFont14(), std::any(title), size,
        [this](const std::any& context) { log.push_back("action " + std::any_cast<std::string>(context)); },
        [this, title] { log.push_back("focus " + title); });
  }

  void settle()
  {
    advanceClock(NSEvent::doubleClickInterval() + 0.01);
    VirtualScheduler::current().runUntilIdle();
  }

  KitWindow kit{{300, 300}};
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(MenuRows, ARowSizesItsButtonAndShowsItsImageBeforeTheTitle)
{
  auto controller = row<SingleButtonViewController>({0, 200});
  struct Case {
    std::optional<NSSize> size;
    CGFloat width, height;
  };
  const Case cases[] = {{std::nullopt, 161, 30}, {NSSize{70, 25}, 38, 25}, {NSSize{185, 25}, 153, 25}};
  for (const auto& c : cases) {
    configure(*controller, "Copy", c.size);
    EXPECT_EQ(controller->theButtonWidthConstraint()->constant(), c.width);
    EXPECT_EQ(controller->theButtonHeightConstraint()->constant(), c.height);
  }
  EXPECT_EQ(controller->theButton()->imagePosition(), NSCellImagePosition::noImage);
  EXPECT_EQ(controller->theButton()->toolTip(), std::optional<std::string>("Copy")) << "the title as tool tip";
  configure(*controller, "Copy", std::nullopt, NSImage::imageNamed("copy-icon"));
  EXPECT_EQ(controller->theButton()->imagePosition(), NSCellImagePosition::imageLeading);
  EXPECT_TRUE(controller->theButton()->isEnabled());
  // The width is a least one: a row set narrower than its image and title shows both,
  // in a menu as wide as the more-options menu (260).
  controller->view()->setFrameSize({260, controller->view()->frame().height()});
  configure(*controller, "Read Aloud Controls", NSSize{70, 25}, NSImage::imageNamed("copy-icon"));
  kit.window->layoutIfNeeded();
  const CGFloat wanted = controller->theButton()->intrinsicContentSize().width;
  EXPECT_GT(wanted, 38);
  EXPECT_GE(controller->theButton()->frame().width(), wanted);
  // Yet never past the menu's edge: in a menu narrower than the title the button ends
  // 16 points inside it, and its title ends in an ellipsis.
  controller->view()->setFrameSize({193, controller->view()->frame().height()});
  kit.window->layoutIfNeeded();
  EXPECT_EQ(controller->theButton()->frame().maxX(), 193 - 16);
}

TEST_F(MenuRows, APressOnTheButtonOrTheRowRunsTheActionWithItsContextOnALaterTurn)
{
  auto controller = row<SingleButtonViewController>({0, 200});
  configure(*controller, "Highlight");
  kit.window->layoutIfNeeded();
  auto button = controller->theButton();
  TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()});
  settle();
  // The row's own area, right of the button.
  TestEvents::click(*controller->theView(), {185, 15});
  settle();
  EXPECT_EQ(log, (Log{"action Highlight", "action Highlight"}));
  // A press is handed on through the main queue, never inside the press itself.
  controller->theView()->takeAction();
  EXPECT_EQ(log.size(), 2u);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(log.size(), 3u);

  // A row dropped right after its press still runs the action.
  log.clear();
  TestEvents::click(*button, {5, 5});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  controller->view()->removeFromSuperview();
  std::weak_ptr<SingleButtonViewController> gone = controller;
  controller.reset();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(log, Log{"action Highlight"});
  EXPECT_TRUE(gone.expired());
}

TEST_F(MenuRows, FocusCallsTheFocusActionOnceAndTheArrowsStepBetweenRows)
{
  auto first = row<SingleButtonViewController>({0, 240});
  auto second = row<SingleButtonViewController>({0, 200});
  configure(*first, "Copy");
  configure(*second, "Define");
  kit.window->layoutIfNeeded();
  kit.window->recalculateKeyViewLoop();
  first->focusButton();
  EXPECT_EQ(kit.window->firstResponder(), first->theButton());
  EXPECT_EQ(log, Log{"focus Copy"});

  TestEvents::pressKey(*kit.window, NSKeyCode::downArrow);
  EXPECT_EQ(kit.window->firstResponder(), second->theButton());
  TestEvents::pressKey(*kit.window, NSKeyCode::upArrow);
  EXPECT_EQ(kit.window->firstResponder(), first->theButton());
  EXPECT_EQ(log, (Log{"focus Copy", "focus Define", "focus Copy"})) << "losing focus calls nothing";

  auto loose = instantiateControllerOrFail<SingleButtonViewController>(*make<NSStoryboard>("Common"));
  loose->loadViewIfNeeded();
  configure(*loose, "Nowhere");
  loose->focusButton(); // no window: nothing happens
  EXPECT_EQ(kit.window->firstResponder(), first->theButton());
}

TEST_F(MenuRows, ASubmenuRowLightsUpWholeUnderThePointerAndActsAtOnce)
{
  auto controller = row<OneButtonViewController>({0, 200});
  for (int i = 0; i < 2; ++i)
    controller->configure(NSAttributedString("Add to Flashcard", {{NSAttributedString::Key::foregroundColor, paletteBrighterText()}}),
                          "Add to Flashcard", NSImage::imageNamed("chevron_right_small"), "Add the selection to a deck",
                          [this] { log.push_back("submenu"); });
  EXPECT_EQ(controller->theView()->trackingAreas().size(), 1u) << "one own area after configuring twice";
  EXPECT_EQ(controller->menuButton()->accessibilityRole(), "AXMenuButton");
  EXPECT_EQ(controller->menuButton()->accessibilityLabel(), std::optional<std::string>("Add to Flashcard"));
  EXPECT_EQ(controller->theView()->backgroundColor(), paletteAllOnes());
  kit.window->layoutIfNeeded();

  TestEvents::moveMouse(*controller->theView(), {5, 5});
  EXPECT_EQ(controller->theView()->backgroundColor(), paletteHoverBackgroundColor());
  EXPECT_EQ(controller->menuButton()->backgroundColor(), paletteHoverBackgroundColor());
  auto titleColor = [&] {
    const auto value =
        controller->menuButton()->attributedTitle().attribute(NSAttributedString::Key::foregroundColor, 0);
    return std::any_cast<std::shared_ptr<NSColor>>(value);
  };
  EXPECT_EQ(titleColor(), NSColor::selectedMenuItemTextColor()) << "the highlighted row's text";
  EXPECT_EQ(controller->menuButton()->contentTintColor(), NSColor::selectedMenuItemTextColor()) << "and chevron";
  TestEvents::moveMouse(*kit.content, {290, 10});
  EXPECT_EQ(controller->theView()->backgroundColor(), paletteAllOnes());
  EXPECT_EQ(controller->menuButton()->backgroundColor(), paletteAllOnes());
  EXPECT_EQ(titleColor(), paletteBrighterText());
  EXPECT_EQ(controller->menuButton()->contentTintColor(), paletteBrighterText());

  controller->menuButton()->performClick({});
  EXPECT_EQ(log, Log{"submenu"}) << "at once";
}

TEST_F(MenuRows, ASimpleRowShowsItsTitleBetweenEmptyLinesAndNeverTakesFocusItself)
{
  auto controller = row<SimpleButtonViewController>({0, 100});
  controller->configure("Go to your flashcards panel to create a new deck!", [this] { log.push_back("go"); });
  EXPECT_EQ(controller->actionButton()->title(), "\nGo to your flashcards panel to create a new deck!\n");
  EXPECT_EQ(controller->actionButton()->horizontalBorder(), 16);
  EXPECT_FALSE(controller->theView()->acceptsFirstResponder());
  EXPECT_EQ(controller->theView()->cornerRadius(), 6);

  controller->actionButton()->performClick({});
  EXPECT_TRUE(log.empty()) << "on the next turn";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(log, Log{"go"});

  kit.window->layoutIfNeeded();
  kit.window->recalculateKeyViewLoop();
  controller->focusButton();
  EXPECT_EQ(kit.window->firstResponder(), controller->actionButton());
}

} // namespace
