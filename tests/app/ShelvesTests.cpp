// A person signs in to the shipped demo service and finds the account's books on the
// library's shelves.
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/demo/DemoSignInPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace shelves_tests {

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

// The application launched over a copy of the shipped demo service, Robin chosen at its
// sign-in; the clock not moved.
void launchAsRobin(ApplicationHarness& harness)
{
  std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  DemoSignInPage::queueAccount("robin");
  harness.launch();
}

// Robin signed in to the shipped demo service, the library showing.
struct RobinsLibrary {
  RobinsLibrary()
  {
    launchAsRobin(harness);
    advance(5.0);
  }
  ~RobinsLibrary() { harness.quit(); }

  static std::shared_ptr<TopViewController> top()
  {
    const auto library = WindowController::shared()->libraryCoordinator;
    return library && library->containerCoordinator ? library->containerCoordinator->topViewController : nullptr;
  }
  static void show(Tab tab)
  {
    WindowController::shared()->libraryCoordinator->libraryViewModel.lock()->selectedTab = tab;
    advance(0.5);
  }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};
};

} // namespace

TEST(Shelves, RobinSignsInAndMyLibraryShowsTheAccountsSevenBooksAsCards)
{
  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};
  launchAsRobin(harness);
  advance(5.0);

  const auto library = WindowController::shared()->libraryCoordinator;
  ASSERT_TRUE(library) << "signed in, the library shows";
  ASSERT_TRUE(library->containerCoordinator && library->containerCoordinator->topViewController);
  const auto top = library->containerCoordinator->topViewController;
  const auto page = top->libraryVC;
  ASSERT_TRUE(page);
  EXPECT_EQ(top->currentSubViewController, page);
  EXPECT_EQ(page->descriptionLabel()->stringValue(), "7 Titles");
  ASSERT_TRUE(page->appkitLibraryVC());
  EXPECT_EQ(page->currentSubViewController(), page->appkitLibraryVC()) << "the cards, not an empty screen";
  const auto grid = page->appkitLibraryVC()->cardsCollectionView();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->numberOfSections(), 1);
  EXPECT_EQ(grid->numberOfItems(0), 7);
  std::set<std::string> titles;
  for (const auto& item : grid->visibleItems())
    if (const auto card = std::dynamic_pointer_cast<BookCardViewItem>(item))
      titles.insert(card->titleLabel()->stringValue());
  EXPECT_TRUE(titles.contains("A Field Guide to Tidepools")) << titles.size() << " cards seen";
  harness.quit();
}

// Robin's library the first moment the field guide's card shows in the window, before
// the window's delayed steps (the reopening of the last run's books) have run.
struct FillingShelf {
  FillingShelf()
  {
    launchAsRobin(harness);
    for (int step = 0; step < 250 && !card; ++step) {
      advance(0.02);
      card = tidepools();
    }
  }
  ~FillingShelf() { harness.quit(); }

  static std::shared_ptr<BookCardViewItem> tidepools()
  {
    const auto top = RobinsLibrary::top();
    const auto grid = top && top->libraryVC ? top->libraryVC->appkitLibraryVC() : nullptr;
    if (!grid)
      return nullptr;
    for (const auto& item : grid->cardsCollectionView()->visibleItems())
      if (const auto card = std::dynamic_pointer_cast<BookCardViewItem>(item))
        if (card->titleLabel()->stringValue() == "A Field Guide to Tidepools" && card->menuButton()->window())
          return card;
    return nullptr;
  }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};
  std::shared_ptr<BookCardViewItem> card;
};

// A person who opens a card's options as the shelf first fills keeps the menu: the
// step that reopens the last run's books a moment later leaves the keyboard with it.
TEST(Shelves, OptionsOpenedAsTheShelfFillsStayOpenWhenTheLastRunsBooksAreReopened)
{
  FillingShelf shelf;
  ASSERT_TRUE(shelf.card) << "the shelf fills";
  const auto manager = WindowController::shared();
  ASSERT_FALSE(manager->reopenedBooksFromLastSession) << "in time, before the last run's books are reopened";
  const auto menu = manager->libraryCoordinator->bookOptionsMenuCoordinator;
  const auto menuHasTheKeyboard = [&] {
    const auto window = menu->stackViewController().view()->window();
    return window && window->isVisible() && window->isKeyWindow();
  };
  ASSERT_TRUE(shelf.card->menuButton()->accessibilityPerformPress());
  advance(0.1);
  ASSERT_TRUE(menuHasTheKeyboard()) << "the menu opens";
  advance(LibraryCoordinator::reopenDelay + 1.0);
  ASSERT_TRUE(manager->reopenedBooksFromLastSession);
  EXPECT_TRUE(menuHasTheKeyboard()) << "the menu stays open with the keyboard";
  ASSERT_FALSE(menu->rowTitles().empty());
  EXPECT_EQ(menu->rowTitles().front(), "Download Book");
}

// With a document window in front instead of a popup, that step still brings the
// library forward.
TEST(Shelves, ReopeningTheLastRunsBooksBringsTheLibraryInFrontOfAnotherDocumentWindow)
{
  FillingShelf shelf;
  ASSERT_TRUE(shelf.card) << "the shelf fills";
  const auto manager = WindowController::shared();
  ASSERT_FALSE(manager->reopenedBooksFromLastSession) << "in time, before the last run's books are reopened";
  const auto library = shelf.card->menuButton()->window();
  const auto other = make<MyWindow>(NSRect{40, 40, 400, 300});
  other->makeKeyAndOrderFront({});
  advance(0.1);
  ASSERT_TRUE(other->isKeyWindow());
  advance(LibraryCoordinator::reopenDelay + 1.0);
  ASSERT_TRUE(manager->reopenedBooksFromLastSession);
  EXPECT_TRUE(library->isKeyWindow()) << "the library comes forward";
  other->orderOut({});
}

TEST(Shelves, AnUnfavouritedBookLeavesFavoritesAndTheCardBeforeItIsSelected)
{
  RobinsLibrary robin;
  robin.show(Tab::favorites);
  const auto page = robin.top()->favoritesVC;
  const auto grid = page->appkitLibraryVC();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->bookList().size(), 2u);
  const auto library = WindowController::shared()->libraryCoordinator;
  const auto leaving = grid->bookList().back();
  library->selectBook(leaving, IndexPath(1, 0));
  library->toggleFavorite(leaving);
  advance(2);
  ASSERT_EQ(grid->bookList().size(), 1u);
  EXPECT_NE(grid->bookList().front()->bookid(), leaving->bookid());
  EXPECT_EQ(page->selectedIndexPath(), std::optional(IndexPath(0, 0)));
  EXPECT_EQ(grid->cardsCollectionView()->selectionIndexPaths(), (std::set<IndexPath>{IndexPath(0, 0)}));
  robin.show(Tab::myLibrary);
  EXPECT_FALSE(library->selectedBookViewModel) << "leaving the page forgets the book";
}

TEST(Shelves, TheBannersButtonTakingTheFocusScrollsThePageToItsTop)
{
  RobinsLibrary robin;
  robin.show(Tab::myLibrary);
  const auto page = robin.top()->libraryVC;
  ASSERT_FALSE(page->onboardingView()->isHidden());
  const auto window = robin.top()->view()->window();
  window->setFrame({0, 0, 900, 500}, true);
  advance(0.5);
  page->contentView()->scroll({0, 200});
  ASSERT_GT(page->clipView()->bounds().origin.y, 0);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  ASSERT_TRUE(window->makeFirstResponder(page->onBoardingVC()->faqButton()));
  advance(0.5);
  EXPECT_EQ(page->clipView()->bounds().origin.y, 0);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(Shelves, TabPastTheLastCardAndShiftTabBeforeTheFirstLeaveTheGrid)
{
  RobinsLibrary robin;
  robin.show(Tab::myLibrary);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  const auto grid = robin.top()->libraryVC->appkitLibraryVC();
  ASSERT_TRUE(grid);
  const auto cards = grid->cardsCollectionView();
  const auto window = robin.top()->view()->window();
  window->recalculateKeyViewLoop();
  const auto inGrid = [&] {
    for (auto view = std::dynamic_pointer_cast<NSView>(window->firstResponder()); view; view = view->superview())
      if (view == cards)
        return true;
    return false;
  };
  const auto card = [&](long item) { return std::dynamic_pointer_cast<BookCardViewItem>(cards->item(IndexPath(item, 0))); };
  const long count = static_cast<long>(grid->bookList().size());
  ASSERT_EQ(count, 7);
  ASSERT_TRUE(card(0) && card(count - 1));
  card(count - 1)->showFocus(true);
  ASSERT_TRUE(inGrid());
  TestEvents::pressKey(*window, NSKeyCode::tab);
  EXPECT_FALSE(inGrid()) << "Tab leaves after the last card";
  card(0)->showFocus(true);
  ASSERT_TRUE(inGrid());
  TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_FALSE(inGrid()) << "Shift-Tab leaves before the first card";
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

}  // namespace shelves_tests
