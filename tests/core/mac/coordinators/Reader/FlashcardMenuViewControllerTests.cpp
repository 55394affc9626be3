// The titled menu of deck choices: its title area, its rows, and the index it reports.
#include "core/mac/controllers/Reader/Flashcards/FlashcardMenuViewController.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace flashcard_menu_view_controller_tests {

namespace {

std::shared_ptr<FlashcardMenuViewController> menu()
{
  registerUIKitScenes();
  registerReaderScenes();
  auto controller = std::dynamic_pointer_cast<FlashcardMenuViewController>(
      make<NSStoryboard>("Common")->instantiateController("FlashcardMenuViewController"));
  controller->loadViewIfNeeded();
  return controller;
}

std::vector<std::string> rows(const FlashcardMenuViewController& controller)
{
  std::vector<std::string> titles;
  for (const auto& item : controller.contentViewController()->itemVCs())
    titles.push_back(std::dynamic_pointer_cast<SingleButtonViewController>(item)->theButton()->accessibilityLabel().value_or(""));
  return titles;
}

} // namespace

TEST(FlashcardMenuViewController, ShowsATitleASubtitleOrNoTitleArea)
{
  const struct {
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    bool shown;
    CGFloat height;
    const char* text;
  } cases[] = {{"Choose a Deck", std::nullopt, true, 25, "Choose a Deck"},
               {std::nullopt, "Pick one", true, 25, "Pick one"},
               {std::nullopt, std::nullopt, false, 0, ""}};
  for (const auto& each : cases) {
    const auto controller = menu();
    controller->configure(each.title, each.subtitle, "FLASHCARD DECKS", "Flashcard decks scroll area");
    EXPECT_EQ(!controller->titleView()->isHidden(), each.shown) << each.text;
    EXPECT_EQ(controller->titleViewHeightConstraint()->constant(), each.height) << each.text;
    EXPECT_EQ(controller->titleLabel()->stringValue(), each.text);
    if (each.shown) {
      EXPECT_EQ(controller->titleLabel()->accessibilityRole(), "heading level 1");
      EXPECT_EQ(controller->titleLabel()->accessibilityLabel(), std::optional<std::string>(each.text));
    }
  }
}

TEST(FlashcardMenuViewController, RebuildsItsRowsOnlyForOtherTitlesAndReportsTheChosenIndex)
{
  const auto controller = menu();
  controller->configure("Choose a Deck", std::nullopt, "FLASHCARD DECKS", "Flashcard decks scroll area");
  controller->showDeckChoices({"A", "B", "C"});
  EXPECT_EQ(rows(*controller), (std::vector<std::string>{"A", "B", "C"}));
  const auto first = controller->contentViewController()->itemVCs().front();
  controller->showDeckChoices({"A", "B", "C"});
  EXPECT_EQ(controller->contentViewController()->itemVCs().front(), first) << "the same titles keep the rows";
  controller->showDeckChoices({"A", "C"});
  EXPECT_EQ(rows(*controller), (std::vector<std::string>{"A", "C"}));
  EXPECT_NE(controller->contentViewController()->itemVCs().front(), first);
  controller->configure("Choose a Deck", std::nullopt, "FLASHCARD DECKS", "Flashcard decks scroll area");
  controller->showDeckChoices({"A", "B", "C"});
  EXPECT_EQ(rows(*controller).size(), 3u) << "a new configure builds the rows again";

  std::vector<int> chosen;
  const auto subscription = controller->rowSelected().sink([&](int index) { chosen.push_back(index); });
  std::dynamic_pointer_cast<SingleButtonViewController>(controller->contentViewController()->itemVCs()[2])
      ->theButton()
      ->firePressed();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  controller->showDeckChoices({});
  EXPECT_TRUE(rows(*controller).empty());
}

// The menu is as tall as its rows, so that a deck or two stand in no tall empty window;
// past the list's height the rows scroll, and only then with a scroller.
TEST(FlashcardMenuViewController, TakesTheHeightOfItsRowsUpToTheListsOwn)
{
  const auto controller = menu();
  controller->configure("Choose a Deck", std::nullopt, "FLASHCARD DECKS", "Flashcard decks scroll area");
  const auto scroll = controller->contentViewController()->scrollView();
  EXPECT_TRUE(scroll->autohidesScrollers());
  const struct {
    std::size_t decks;
    CGFloat height;
  } cases[] = {{1, 25 + 30 + 6}, {3, 25 + 90 + 6}, {12, 220}, {0, 25 + 6}};
  for (const auto& each : cases) {
    std::vector<std::string> titles;
    for (std::size_t index = 0; index < each.decks; ++index)
      titles.push_back("Deck " + std::to_string(index + 1));
    controller->showDeckChoices(titles);
    EXPECT_EQ(controller->view()->frame().height(), each.height) << each.decks << " decks";
    EXPECT_EQ(rows(*controller).size(), each.decks);
  }
}

// A deck's row is as wide as the menu allows and no wider: a long name ends inside the
// menu, with the whole name in the row's tool tip and spoken label.
TEST(FlashcardMenuViewController, ALongDeckNameStaysInsideTheMenuWithTheWholeNameAsToolTip)
{
  const auto controller = menu();
  controller->configure("Choose a Deck", std::nullopt, "FLASHCARD DECKS", "Flashcard decks scroll area");
  const std::string longName = "Intertidal zonation, wave exposure and the creatures of the splash zone";
  controller->showDeckChoices({"Tides", longName});
  controller->view()->layoutSubtreeIfNeeded();
  const CGFloat menuWidth = controller->view()->frame().width();
  for (const auto& item : controller->contentViewController()->itemVCs()) {
    const auto row = std::dynamic_pointer_cast<SingleButtonViewController>(item);
    const auto button = row->theButton();
    const std::string title = button->title();
    EXPECT_EQ(button->frame().width(), 161) << title;
    const NSRect inMenu = button->convertTo(button->bounds(), controller->view().get());
    EXPECT_LE(inMenu.maxX(), menuWidth - 16) << title << ": the row ends inside the menu";
    EXPECT_EQ(button->toolTip(), std::optional<std::string>(title));
    EXPECT_EQ(button->accessibilityLabel(), std::optional<std::string>(title));
    EXPECT_EQ(button->accessibilityHelp(), std::nullopt) << "the tool tip says nothing the label does not";
  }
  EXPECT_GT(std::dynamic_pointer_cast<SingleButtonViewController>(controller->contentViewController()->itemVCs()[1])
                ->theButton()
                ->intrinsicContentSize()
                .width,
            161)
      << "the long name is wider than its row";
}

}  // namespace flashcard_menu_view_controller_tests
