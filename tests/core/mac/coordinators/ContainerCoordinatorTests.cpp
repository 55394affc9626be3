// The library's screens in the main window: the top controller as the content, the
// panels sliding in over it, and the web pages it shows.
#include "core/mac/coordinators/ContainerCoordinator.h"

#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ContentMatchHeaderCellView.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Library/LibraryWebViewController.h"
#include "core/mac/controllers/Library/ViewPanel/PanelHolderViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/dependencies/mocks/MockBookMetadata.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/LibraryWebViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "support/AccessibilityPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Calls = std::vector<std::string>;

class ContainerCoordinatorTest : public testing::Test {
protected:
  // The information panel asks for the accessibility pages' address; there is none here.
  DependencyScope places{accessibilityPagesAt(std::nullopt)};
  void SetUp() override
  {
    registerUIKitScenes();
    registerLibraryPageScenes();
    window = make<MyWindow>(NSRect{0, 0, 1024, 720});
    main = make<MainViewController>(NSCoder{});
    window->setContentViewController(main);
    window->makeKeyAndOrderFront(std::any());
    library = std::make_shared<LibraryCoordinator>(main, nullptr, nullptr, "", false, "", "", false, false,
                                                   "lexishelf", "", false, false, "ocean");
    library->libraryViewModel = libraryViewModel;
    container = std::make_shared<ContainerCoordinator>(main, library, nullptr, libraryViewModel, false, false,
                                                       "lexishelf", "Lexishelf", "Libris", userState, false,
                                                       library->bookOptionsMenuCoordinator, "", true);
    library->containerCoordinator = container;
  }

  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }
  std::shared_ptr<TopViewController> started()
  {
    container->start();
    advance(0);
    return container->topViewController;
  }
  // The constraint that holds the slid-in panel past the top controller's right edge.
  std::shared_ptr<NSLayoutConstraint> slide() const
  {
    for (const auto& constraint : container->topViewController->view()->constraints())
      if (constraint->firstItem() == container->infoPanelView &&
          constraint->firstAttribute() == NSLayoutAttribute::trailing)
        return constraint;
    return nullptr;
  }
  std::shared_ptr<NSResponder> firstResponder() const { return window->firstResponder(); }

  std::shared_ptr<MyWindow> window;
  std::shared_ptr<MainViewController> main;
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<LibraryCoordinator> library;
  std::shared_ptr<ContainerCoordinator> container;
  static std::shared_ptr<BookViewModel> aBook()
  {
    return std::make_shared<BookViewModel>(std::make_shared<MockBook>(true, std::make_shared<MockBookMetadata>()));
  }
  std::shared_ptr<BookViewModel> book = aBook();
};

TEST_F(ContainerCoordinatorTest, StartEmbedsTheTopControllerOnTheNextTurnAndFollowsTheSelectedPage)
{
  libraryViewModel->selectedTab = Tab::favorites;
  container->start();
  const auto top = container->topViewController;
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->favoritesVC) << "the current page arrives at once";
  EXPECT_EQ(top->currentSubViewController, top->favoritesVC);
  EXPECT_EQ(top->preferDeclarativeUI, false) << "populated";
  EXPECT_NE(main->currentViewController.lock(), top) << "not embedded before the next turn";

  advance(0);
  EXPECT_EQ(main->currentViewController.lock(), top);
  EXPECT_EQ(top->parent(), main);
  EXPECT_EQ(top->currentSubViewController, top->favoritesVC);

  libraryViewModel->selectedTab = Tab::myLibrary;
  EXPECT_EQ(top->currentSubViewController, top->libraryVC);
  container->selectLibraryTab();
  EXPECT_EQ(libraryViewModel->selectedTab.value(), Tab::myLibrary);

  container->useDeclarativeLibrary = true;
  container->placeLibraryInMainVC();
  advance(0);
  EXPECT_EQ(container->topViewController, top) << "the same top controller, placed again";
  EXPECT_EQ(top->preferDeclarativeUI, true);
  EXPECT_EQ(main->currentViewController.lock(), top);
}

TEST_F(ContainerCoordinatorTest, APanelSlidesInFrom420OverHalfASecondAndThenTakesTheFocus)
{
  const auto top = started();
  container->showViewPanel(book, false);
  const auto panel = container->viewPanelViewController;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->parent(), top);
  EXPECT_EQ(panel->view()->superview(), top->view());
  EXPECT_EQ(panel->selectedTab(), 0) << "Details";
  EXPECT_TRUE(top->theView()->dragAndDropDisabled()) << "no drops while a panel shows";
  const auto constraint = slide();
  ASSERT_TRUE(constraint);
  EXPECT_EQ(constraint->constant(), 420);

  advance(0.25);
  EXPECT_GT(constraint->constant(), 0);
  EXPECT_LT(constraint->constant(), 420);
  EXPECT_NE(firstResponder(), panel->bookCoverButton());
  advance(0.3);
  EXPECT_EQ(constraint->constant(), 0);
  advance(0.3);
  EXPECT_EQ(firstResponder(), panel->bookCoverButton()) << "the cover takes the focus once the panel is in";

  container->resetViewPanel();
  EXPECT_FALSE(panel->view()->superview());
  EXPECT_FALSE(top->theView()->dragAndDropDisabled());
}

TEST_F(ContainerCoordinatorTest, OpeningTheShownBookOnlySwitchesTheTabAndAnotherBookSlidesInAgain)
{
  started();
  container->showViewPanel(book, false);
  advance(1);
  const auto panel = container->viewPanelViewController;
  const auto constraints = container->topViewController->view()->constraints().size();
  // The library's side panel counts as showing, so a close is seen.
  library->infoPanelShowing = true;

  container->openViewPanelBook(book, true);
  EXPECT_EQ(panel->selectedTab(), 1) << "the accessibility tab";
  EXPECT_EQ(slide()->constant(), 0) << "no new slide";
  EXPECT_EQ(container->topViewController->view()->constraints().size(), constraints);
  EXPECT_TRUE(library->infoPanelShowing.value()) << "the library's panel is not closed";

  const auto other = aBook();
  container->openViewPanelBook(other, false);
  EXPECT_FALSE(library->infoPanelShowing.value()) << "the library's panel was closed first";
  EXPECT_EQ(panel->bookViewModel(), other);
  EXPECT_EQ(slide()->constant(), 420) << "slides in afresh";
}

TEST_F(ContainerCoordinatorTest, TheDeclarativePanelHolderSlidesInEachTimeAndFocusesItself)
{
  started();
  container->useDeclarativeLibrary = true;
  container->openViewPanelBook(book, false);
  advance(1);
  const auto holder = container->panelHolderViewController;
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->bookViewModel(), book);
  const auto focused = std::dynamic_pointer_cast<NSView>(firstResponder());
  ASSERT_TRUE(focused);
  EXPECT_TRUE(focused->isDescendant(holder->panelInfoView().get())) << "the focus is in the hosted information";

  container->openViewPanelBook(book, false);
  EXPECT_EQ(slide()->constant(), 420) << "the same book slides the holder in again";
  EXPECT_FALSE(container->viewPanelViewController);
}

TEST_F(ContainerCoordinatorTest, TheSearchPanelShowsTheQueryWithResultsAndIsClearedWithout)
{
  started();
  JQBookSearchResults::Fields fields;
  fields.bookIdentifier = book->bookid();
  auto results = std::make_shared<JQBookSearchResults>(fields);
  container->showSearchPanel(book, std::make_shared<BookContentSearchResultsViewModel>(results, book),
                             "river");
  const auto panel = container->searchPanelViewController;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->query(), "river");
  EXPECT_EQ(panel->bookViewModel.lock(), book);
  advance(0.5);
  const auto header =
      std::dynamic_pointer_cast<ContentMatchHeaderCellView>(panel->outlineView()->view(0, 0, false));
  ASSERT_TRUE(header) << "the book's header row first";
  EXPECT_EQ(firstResponder(), header->bookCover()) << "the focus on the book's cover";

  container->showSearchPanel(book, nullptr, "ignored");
  ASSERT_EQ(panel->chapters().size(), 1u);
  EXPECT_TRUE(panel->chapters().front().second.empty()) << "cleared without results";
  EXPECT_EQ(panel->query(), "river") << "not configured without results";
}

TEST_F(ContainerCoordinatorTest, TheExplorePageIsMadeOnceUntilItIsDropped)
{
  const auto top = started();
  libraryViewModel->selectedTab = Tab::explore;
  const auto page = container->exploreViewController;
  ASSERT_TRUE(page);
  EXPECT_EQ(top->currentSubViewController, page);
  EXPECT_EQ(page->parent(), top);
  EXPECT_EQ(page->viewModel()->type(), LibraryWebViewType::explore);
  EXPECT_EQ(page->viewModel()->brandedProtocol(), "lexishelf://");

  libraryViewModel->selectedTab = Tab::favorites;
  libraryViewModel->selectedTab = Tab::explore;
  EXPECT_EQ(container->exploreViewController, page);

  container->updatePanelHolder();
  libraryViewModel->selectedTab = Tab::explore;
  ASSERT_TRUE(container->exploreViewController);
  EXPECT_NE(container->exploreViewController, page);
  EXPECT_NE(container->exploreViewController->viewModel(), page->viewModel());

  const auto classes = container->placeClassesController(top, top->view(), nullptr);
  ASSERT_TRUE(classes);
  EXPECT_EQ(container->classesViewController->viewModel()->type(), LibraryWebViewType::classes);

  libraryViewModel.reset();
  container->updatePanelHolder();
  EXPECT_FALSE(container->placeExploreController(top, top->view(), nullptr)) << "no library model, no page";
}

TEST_F(ContainerCoordinatorTest, FavoritesSelectionStepsBackWithinItsSection)
{
  libraryViewModel->selectedTab = Tab::favorites;
  const auto favorites = started()->favoritesVC;
  ASSERT_TRUE(favorites) << "made when first shown";
  container->refreshFavorites();
  EXPECT_FALSE(favorites->selectedIndexPath()) << "no selection, nothing changes";

  container->updateFavorites(IndexPath(3, 1));
  container->refreshFavorites();
  EXPECT_EQ(favorites->selectedIndexPath(), IndexPath(2, 1));
  container->updateFavorites(IndexPath(0, 1));
  container->refreshFavorites();
  EXPECT_EQ(favorites->selectedIndexPath(), IndexPath(0, 1)) << "stays on the first book";
  container->updateFavorites(std::nullopt);
  EXPECT_FALSE(favorites->selectedIndexPath());
}

TEST_F(ContainerCoordinatorTest, UpdatingLibraryOverlayAndReleasingEverything)
{
  const auto top = started();
  container->showUpdatingLibrary();
  ASSERT_TRUE(top->updatingOverlay());
  EXPECT_EQ(top->updatingOverlay()->first, "Updating Library");
  EXPECT_EQ(top->updatingOverlay()->second, "this may take a moment...");
  EXPECT_EQ(container->topView(), top->view());

  container->updatePanels();
  EXPECT_FALSE(container->topViewController);
  EXPECT_FALSE(container->topView());
}

} // namespace
