#include "core/mac/coordinators/Reader/FigureContextMenuCoordinator.h"

#include "core/mac/controllers/Reader/Book/PanelPaneViewController.h"
#include "core/mac/controllers/Reader/Book/PopupPanelViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "support/BookViewModelOf.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/OneButtonViewController.h"
#include "core/mac/ui/controllers/RoundWrapperViewController.h"
#include "core/mac/ui/controllers/SimpleButtonViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/popups/PopupHeaderViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace figure_context_menu_coordinator_tests {

namespace {

void settleMenu() { VirtualScheduler::current().runUntilIdle(); }

std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks(int count)
{
  std::vector<std::shared_ptr<FlashcardDeckViewModel>> list;
  for (int i = 0; i < count; ++i) {
    JQFlashcardDeckRecord record;
    record.title = "Deck " + std::to_string(i + 1);
    list.push_back(FlashcardDeckViewModel::make(nullptr, record, {}, nullptr));
  }
  return list;
}

struct Menu {
  explicit Menu(bool flashcardsEnabled = true, bool sideLoaded = false)
  {
    registerUIKitScenes();
    registerReaderPanelScenes();
    // The figure belongs to a book: without one, choosing "View image" keeps the figure.
    book = bookViewModelOf("978-1");
    FlashcardsCoordinator::Partners partners;
    partners.bookViewModel = book;
    flashcards = std::make_shared<FlashcardsCoordinator>(partners);
    menu = std::make_shared<FigureContextMenuCoordinator>(sideLoaded, flashcards, flashcardsEnabled);
    menu->didMake();
    window = make<NSWindow>(NSRect{100, 100, 800, 600});
    page = make<NSView>(NSRect{0, 0, 800, 600});
    window->setContentView(page);
    window->makeKeyAndOrderFront({});
  }

  // A figure whose rectangle on screen is the given one.
  std::shared_ptr<JQPopupMenuLocation> figureOnScreen(NSRect screen)
  {
    const NSRect inWindow = window->convertFromScreen(screen);
    return std::make_shared<JQPopupMenuLocation>(page, page->convertFrom(inWindow, nullptr));
  }
  std::shared_ptr<NSWindow> popupWindow() const { return menu->currentPopup()->windowController()->window(); }
  std::vector<std::shared_ptr<NSViewController>> rows() const { return menu->noScrollStackViewController()->itemVCs(); }
  std::shared_ptr<SingleButtonViewController> viewImageRow() const
  {
    return std::dynamic_pointer_cast<SingleButtonViewController>(rows().front());
  }

  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<FlashcardsCoordinator> flashcards;
  std::shared_ptr<FigureContextMenuCoordinator> menu;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSView> page;
};

} // namespace

TEST(FigureContextMenu, OffersAddToFlashcardOnlyWithFlashcardsForABookFromTheService)
{
  struct Case {
    bool flashcards;
    bool sideLoaded;
    std::size_t rows;
    CGFloat height;
  };
  for (const auto& c : {Case{true, false, 2, 80}, Case{false, false, 1, 50}, Case{true, true, 1, 50}}) {
    SCOPED_TRACE(std::to_string(c.flashcards) + " " + std::to_string(c.sideLoaded));
    Menu run(c.flashcards, c.sideLoaded);
    EXPECT_EQ(run.rows().size(), c.rows);
    const NSSize size = run.menu->topPanel()->contentView()->frame().size;
    EXPECT_EQ(size.width, 252);
    EXPECT_EQ(size.height, c.height);
    ASSERT_TRUE(run.viewImageRow());
    EXPECT_EQ(run.viewImageRow()->theButton()->title(), "View image");
  }
}

TEST(FigureContextMenu, OpensUnderTheFigureFocusedOnViewImage)
{
  Menu run;
  AnnouncementLog::clear();
  const auto location = run.figureOnScreen({400, 400, 100, 50});
  run.menu->presentMenu(location, {});
  const auto popup = run.popupWindow();
  EXPECT_EQ(popup->frame().origin.x, 249);
  EXPECT_EQ(popup->frame().origin.y, 209);
  EXPECT_EQ(run.menu->currentPopup()->title(), "Figure menu");
  EXPECT_EQ(location->delegate().get(), run.menu.get());
  EXPECT_TRUE(popup->isKeyWindow());
  EXPECT_EQ(popup->firstResponder(), run.viewImageRow()->theButton());
  EXPECT_EQ(AnnouncementLog::announcements().back(), "Showing Figure Menu");
  popup->makeFirstResponder(nullptr);
  VirtualScheduler::current().advance(2.0);
  EXPECT_EQ(popup->firstResponder(), run.viewImageRow()->theButton()) << "focused again at 2.0 s";
}

TEST(FigureContextMenu, ListsTheDecksOrSaysHowToMakeOneAndGoesBack)
{
  Menu run;
  const auto location = run.figureOnScreen({400, 400, 100, 50});
  run.menu->presentMenu(location, {});
  const auto rootDepth = run.menu->panelViewController()->panelStack->depth();
  run.menu->showDeckMenu();
  settleMenu();
  EXPECT_EQ(run.menu->panelViewController()->panelStack->depth(), rootDepth + 1);
  auto pane = run.menu->panelPaneViewController();
  EXPECT_EQ(pane->theView()->frame().size.height, 96);
  EXPECT_EQ(pane->theView()->frame().size.width, 252);
  EXPECT_EQ(run.menu->flashcardButtonVC()->view()->superview(), pane->contentView()) << "the no-deck message";
  EXPECT_FALSE(run.menu->deckList());

  AnnouncementLog::clear();
  run.menu->presentMenu(location, decks(5));
  EXPECT_EQ(run.menu->panelViewController()->panelStack->depth(), rootDepth) << "always opens on the first panel";
  run.menu->showDeckMenu();
  settleMenu();
  EXPECT_EQ(pane->theView()->frame().size.height, 186);
  auto list = run.menu->deckList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->itemVCs().size(), 5u);
  for (const auto& item : list->itemVCs()) {
    auto row = std::dynamic_pointer_cast<SingleButtonViewController>(item);
    EXPECT_EQ(row->theButton()->frame().size.width, 220);
    EXPECT_EQ(row->theButton()->frame().size.height, 30);
  }
  EXPECT_EQ(AnnouncementLog::announcements().back(), "Showing Add To Flashcard menu");
  auto header = run.menu->deckHeader();
  ASSERT_TRUE(header);
  header->headerLeadingButton()->performClick({});
  settleMenu();
  EXPECT_EQ(run.menu->panelViewController()->panelStack->depth(), rootDepth);
  EXPECT_EQ(AnnouncementLog::announcements().back(), "Showing Figure Menu");
  EXPECT_EQ(run.popupWindow()->firstResponder(), run.viewImageRow()->theButton());
}

// The first responders after each of `count` presses of Tab (or Shift-Tab).
std::vector<std::shared_ptr<NSResponder>> walk(NSWindow& window, std::size_t count, bool back = false)
{
  std::vector<std::shared_ptr<NSResponder>> stops;
  for (std::size_t i = 0; i < count; ++i) {
    TestEvents::pressKey(window, NSKeyCode::tab, back ? NSEventModifierFlags::shift : NSEventModifierFlags{});
    stops.push_back(window.firstResponder());
  }
  return stops;
}

TEST(FigureContextMenu, TabWalksTheRowsOfEachPanelAndADeckTakingTheFocusScrollsIntoView)
{
  Menu run;
  run.menu->presentMenu(run.figureOnScreen({400, 400, 100, 50}), decks(5));
  const auto popup = run.popupWindow();
  settleMenu(); // shown and laid out before a key is pressed
  const std::shared_ptr<NSResponder> viewImage = run.viewImageRow()->theButton();
  const std::shared_ptr<NSResponder> addToFlashcard = run.menu->addToFlashcardVC()->menuButton();
  ASSERT_EQ(popup->firstResponder(), viewImage);
  using Stops = std::vector<std::shared_ptr<NSResponder>>;
  EXPECT_EQ(walk(*popup, 2), (Stops{addToFlashcard, viewImage})) << "the two rows, then round again";
  EXPECT_EQ(walk(*popup, 2, true), (Stops{addToFlashcard, viewImage}));

  // The deck panel: the back button, then the five decks; a deck below the fold
  // scrolls into view when it takes the focus.
  run.menu->showDeckMenu();
  settleMenu();
  VirtualScheduler::current().advance(1.0);
  const auto header = run.menu->deckHeader();
  const auto list = run.menu->deckList();
  ASSERT_TRUE(header && list);
  const std::shared_ptr<NSResponder> back = header->headerLeadingButton();
  ASSERT_EQ(popup->firstResponder(), back);
  Stops decksInOrder;
  for (const auto& item : list->itemVCs())
    decksInOrder.push_back(std::dynamic_pointer_cast<SingleButtonViewController>(item)->theButton());
  Stops expected = decksInOrder;
  expected.push_back(back);
  EXPECT_EQ(walk(*popup, 6), expected) << "never the hidden first panel's rows";
  const auto last = std::dynamic_pointer_cast<SingleButtonViewController>(list->itemVCs().back());
  walk(*popup, 5);
  ASSERT_EQ(popup->firstResponder(), last->theButton());
  const auto clip = list->scrollView()->contentView();
  const NSRect row = last->view()->convertTo(last->view()->bounds(), clip.get());
  EXPECT_GE(row.minY(), clip->bounds().minY()) << "the last deck is scrolled into view";
  EXPECT_LE(row.maxY(), clip->bounds().maxY());
  Stops reversed(decksInOrder.rbegin() + 1, decksInOrder.rend());
  reversed.push_back(back);
  EXPECT_EQ(walk(*popup, 5, true), reversed);
}

TEST(FigureContextMenu, EachPopupReportsItsOwnDismissal)
{
  Menu run;
  const auto first = run.figureOnScreen({400, 400, 100, 50});
  run.menu->presentMenu(first, {});
  const auto second = run.figureOnScreen({100, 100, 50, 50});
  run.menu->presentMenu(second, {});
  settleMenu();
  EXPECT_TRUE(first->wasDismissed()) << "the earlier menu is closed first";
  EXPECT_FALSE(second->wasDismissed());
  EXPECT_TRUE(run.popupWindow()->isVisible());

  // A click elsewhere takes the key status away and the menu closes.
  run.window->makeKeyAndOrderFront({});
  settleMenu();
  EXPECT_TRUE(second->wasDismissed());
  EXPECT_FALSE(run.menu->menuLocation());
}

TEST(FigureContextMenu, ViewingTheImageClosesTheMenuAndForgetsTheFigure)
{
  Menu run;
  run.flashcards->pendingImagePath = "images/f1.png";
  run.menu->presentMenu(run.figureOnScreen({400, 400, 100, 50}), {});
  run.viewImageRow()->theButton()->performClick({});
  settleMenu();
  EXPECT_FALSE(run.popupWindow()->isVisible());
  EXPECT_FALSE(run.flashcards->pendingImagePath);
}

}  // namespace figure_context_menu_coordinator_tests
