// A person signed in to the shipped demo service uses the library's sidebar, the
// Explore page and a book's options menu.
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/Library/LibraryWebViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/buttons/TwoLineButton.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/LibraryWebViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"
#include "platform/logging/LogCapture.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/WKWebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace library_sidebar_tests {

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

std::vector<std::string> opened()
{
  std::vector<std::string> urls;
  // The demo service's pages are files outside the application, which the opener
  // refuses after recording them.
  for (const auto& url : TestURLOpener::shared().openedURLs())
    urls.push_back(url.absoluteString());
  for (const auto& url : TestURLOpener::shared().refusedURLs())
    urls.push_back(url.absoluteString());
  return urls;
}

struct Robin {
  Robin()
  {
    std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    NetworkMonitor::shared().setSimulatedOffline(false);
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    DemoSignInPage::queueAccount("robin");
    harness.launch();
    // No desktop entry: the default-reader question is not asked.
    FakeDefaultApplicationRegistry::shared().registered.reset();
    advance(5.0);
    TestURLOpener::shared().reset();
  }
  ~Robin()
  {
    NetworkMonitor::shared().setSimulatedOffline(false);
    harness.quit();
  }

  static std::shared_ptr<LibraryCoordinator> library() { return WindowController::shared()->libraryCoordinator; }
  static std::shared_ptr<TopViewController> top() { return library()->containerCoordinator->topViewController; }
  static std::shared_ptr<LibraryViewModel_V2> model() { return library()->libraryViewModel.lock(); }
  static AppKitSidebarViewController& sidebar() { return top()->appKitSidebarVC(); }
  static void click(const std::shared_ptr<NSView>& view)
  {
    TestEvents::click(*view, {view->bounds().midX(), view->bounds().midY()}, 1);
    advance(0.5);
  }
  static std::shared_ptr<LibraryWebViewController> explore()
  {
    model()->selectedTab = Tab::explore;
    advance(0.5);
    return library()->containerCoordinator->exploreViewController;
  }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};
};

// As the page writes its links: every character but letters and digits escaped.
std::string message(const std::string& json)
{
  static const char* digits = "0123456789ABCDEF";
  std::string link = "emitmessage://";
  for (const unsigned char c : json) {
    if (std::isalnum(c)) {
      link += static_cast<char>(c);
    } else {
      link += '%';
      link += digits[c >> 4];
      link += digits[c & 15];
    }
  }
  return link;
}

} // namespace

TEST(LibrarySidebar, ATabPressShowsItsPageAndMovesTheHighlight)
{
  Robin robin;
  auto& sidebar = Robin::sidebar();
  struct Step {
    std::shared_ptr<BasicButton> tab;
    Tab page;
  };
  const Step steps[] = {{sidebar.favoritesButton(), Tab::favorites},
                        {sidebar.myLibraryButton(), Tab::myLibrary},
                        {sidebar.searchButton(), Tab::search},
                        {sidebar.homeButton(), Tab::home}};
  for (const auto& step : steps) {
    Robin::click(step.tab);
    EXPECT_EQ(Robin::model()->selectedTab.value(), step.page);
    EXPECT_EQ(sidebar.selectedButton(), step.tab);
  }
  EXPECT_EQ(Robin::top()->currentSubViewController.get(), &Robin::top()->homeViewController());
}

TEST(LibrarySidebar, HelpAndStoreOpenTheirPagesAndSignOutAsksFirst)
{
  Robin robin;
  auto& sidebar = Robin::sidebar();
  ASSERT_FALSE(sidebar.storeButton()->isHidden()) << "the demo edition has a store";
  Robin::click(sidebar.storeButton());
  advance(2.0);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_NE(opened().back().find("pages/store.html?from=toolbar"), std::string::npos) << opened().back();
  Robin::click(sidebar.helpButton());
  advance(2.0);
  ASSERT_EQ(opened().size(), 2u);
  EXPECT_NE(opened().back().find("pages/support.html"), std::string::npos) << opened().back();

  const auto asked = ModalScripts::records().size();
  ModalScripts::pressButton("Cancel");
  Robin::click(sidebar.signOutButton());
  EXPECT_EQ(ModalScripts::records().size(), asked + 1) << "the question came";
  EXPECT_TRUE(Robin::library()->containerCoordinator) << "still signed in after Cancel";
}

TEST(LibrarySidebar, StoreClosesAnOpenInformationPanelFirst)
{
  Robin robin;
  const auto book = Robin::library()->findBookViewModel("9780000000019");
  ASSERT_TRUE(book);
  Robin::library()->showBookDetails(book, Robin::sidebar().homeButton());
  advance(1.0);
  ASSERT_TRUE(Robin::library()->infoPanelShowing.value());
  // From the keyboard: a click outside the panel would close it by itself.
  ASSERT_TRUE(Robin::top()->view()->window()->makeFirstResponder(Robin::sidebar().storeButton()));
  TestEvents::pressKey(*Robin::top()->view()->window(), NSKeyCode::space);
  advance(2.0);
  EXPECT_FALSE(Robin::library()->infoPanelShowing.value()) << "the panel closed";
  EXPECT_EQ(opened().size(), 1u) << "then the store opened";
}

TEST(ExplorePage, OfflineFirstThenTheNetworkReturnsAndThePageLoads)
{
  Robin robin;
  NetworkMonitor::shared().setSimulatedOffline(true);
  const auto page = Robin::explore();
  ASSERT_TRUE(page);
  advance(0.1);
  EXPECT_FALSE(page->retryButton()->isHidden());
  EXPECT_FALSE(page->unavailableHeaderTextField()->isHidden());
  EXPECT_TRUE(page->contentView()->isHidden());
  auto& web = FakeWebBackend::of(*page->webView());
  EXPECT_TRUE(web.loads().empty());
  EXPECT_EQ(web.evaluatedScripts(), std::vector<std::string>{"document.body.remove()"}) << "the page emptied";

  Robin::click(page->retryButton());
  EXPECT_FALSE(page->retryButton()->isHidden()) << "Retry while still offline";
  EXPECT_TRUE(web.loads().empty());

  NetworkMonitor::shared().setSimulatedOffline(false);
  advance(2.0);
  EXPECT_TRUE(page->retryButton()->isHidden());
  ASSERT_FALSE(web.loads().empty());
  EXPECT_NE(web.loads().back().url.absoluteString().find("explore.html"), std::string::npos);
  EXPECT_FALSE(page->contentView()->isHidden());
  web.simulateFinish();
  advance(1.4);
  EXPECT_TRUE(page->progressIndicatorVC().view()->superview()) << "still installed";
  const auto loads = web.loads().size();
  advance(3.0);
  EXPECT_EQ(web.loads().size(), loads) << "an unchanged state reloads nothing";
}

TEST(ExplorePage, PageMessagesFromItsOwnPageActAndOthersAreIgnored)
{
  Robin robin;
  const auto page = Robin::explore();
  ASSERT_TRUE(page);
  advance(2.0);
  auto& web = FakeWebBackend::of(*page->webView());
  ASSERT_FALSE(web.loads().empty());
  const auto own = web.loads().back().url;
  web.simulateNavigation(own, true);
  web.simulateFinish();
  advance(2.0);
  const auto manager = WindowController::shared();
  const auto loadsBefore = web.loads().size();

  struct Case {
    const char* name;
    std::string url;
    bool mainFrame;
    WKNavigationActionPolicy policy;
  };
  const Case cases[] = {
      {"not JSON", message("not json"), true, WKNavigationActionPolicy::allow},
      {"no message", message(R"({"isbn":"9780000000019"})"), true, WKNavigationActionPolicy::allow},
      {"open without a text isbn", message(R"({"message":"open:book","isbn":42})"), true,
       WKNavigationActionPolicy::allow},
      {"unhandled", message(R"({"message":"dance"})"), true, WKNavigationActionPolicy::cancel},
      {"from a frame", message(R"({"message":"user:signout"})"), false, WKNavigationActionPolicy::cancel},
      {"an isbn with a token", message(R"({"message":"open:book","isbn":"9780000000019?access_token=x"})"), true,
       WKNavigationActionPolicy::cancel},
  };
  for (const auto& k : cases) {
    // A message let through navigates the test engine away: back to the page first.
    web.simulateNavigation(own, true);
    web.simulateFinish();
    const auto url = URL::parse(k.url);
    ASSERT_TRUE(url) << k.name;
    EXPECT_EQ(web.simulateNavigation(*url, k.mainFrame), k.policy) << k.name;
    advance(0.5);
    EXPECT_EQ(web.loads().size(), loadsBefore) << k.name << ": no reload";
    EXPECT_TRUE(opened().empty()) << k.name;
    EXPECT_FALSE(Robin::model()->isUpdating.value()) << k.name << ": no refresh";
  }

  // Another site goes to the browser, the page stays.
  EXPECT_EQ(web.simulateNavigation(*URL::parse("https://elsewhere.example.org/"), true),
            WKNavigationActionPolicy::cancel);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://elsewhere.example.org/"});

  // Sign-out on the page reloads it from a fresh address.
  web.simulateNavigation(own, true);
  web.simulateFinish();
  EXPECT_EQ(web.simulateNavigation(*URL::parse(message(R"({"message":"user:signout"})")), true),
            WKNavigationActionPolicy::cancel);
  advance(0.5);
  EXPECT_GT(web.loads().size(), loadsBefore);

  // A book of the library opens at once.
  const auto book = Robin::library()->findBookViewModel("9780000000019");
  ASSERT_TRUE(book);
  EXPECT_EQ(web.simulateNavigation(*URL::parse(message(R"({"message":"open:book","isbn":"9780000000019"})")), true),
            WKNavigationActionPolicy::cancel);
  advance(1.0);
  EXPECT_EQ(Robin::model()->selectedTab.value(), Tab::myLibrary) << "back to the library";
  EXPECT_FALSE(page->pendingBookToOpen()) << "no refresh needed";

  // A book that is not in the library is opened only if the refresh brings it.
  EXPECT_EQ(web.simulateNavigation(*URL::parse(message(R"({"message":"open:book","isbn":"9789999999999"})")), true),
            WKNavigationActionPolicy::cancel);
  EXPECT_EQ(page->pendingBookToOpen(), "9789999999999");
  const auto alerts = ModalScripts::records().size();
  advance(10);
  EXPECT_FALSE(Robin::library()->findBookViewModel("9789999999999"));
  EXPECT_FALSE(WindowController::shared()->bookViewControllerForBookID("9789999999999")) << "nothing opened";
  EXPECT_EQ(ModalScripts::records().size(), alerts) << "no failed import reported";
}

TEST(ExplorePage, AFailedNavigationAlertsAndACancelledOneDoesNot)
{
  Robin robin;
  const auto page = Robin::explore();
  ASSERT_TRUE(page);
  advance(1.0);
  auto& web = FakeWebBackend::of(*page->webView());
  const auto before = ModalScripts::records().size();
  web.simulateFail(NSURLErrorCancelled);
  advance(0.5);
  EXPECT_EQ(ModalScripts::records().size(), before) << "a superseded navigation is no failure";
  ModalScripts::pressReturn();
  web.simulateFail(NSURLErrorTimedOut);
  advance(0.5);
  EXPECT_EQ(ModalScripts::records().size(), before + 1) << "the alert";
}

TEST(ExplorePage, AReleasedPageStopsCheckingTheNetwork)
{
  Robin robin;
  std::weak_ptr<LibraryWebViewController> released;
  {
    const auto page = Robin::explore();
    ASSERT_TRUE(page);
    released = page;
    EXPECT_TRUE(page->networkCheckRunning());
  }
  Robin::model()->selectedTab = Tab::home;
  advance(0.5);
  Robin::library()->containerCoordinator->exploreViewController.reset();
  advance(2.0);
  EXPECT_TRUE(released.expired()) << "the timer does not hold the page";
}

TEST(BookOptionsMenu, ACardsMenuDownloadsTheBookAndFollowsItsState)
{
  Robin robin;
  Robin::model()->selectedTab = Tab::myLibrary;
  advance(0.5);
  const auto grid = Robin::top()->libraryVC->appkitLibraryVC()->cardsCollectionView();
  std::shared_ptr<BookCardViewItem> card;
  for (const auto& item : grid->visibleItems())
    if (const auto c = std::dynamic_pointer_cast<BookCardViewItem>(item))
      if (c->bookViewModel() && c->bookViewModel()->downloadState().value() &&
          c->bookViewModel()->downloadState().value()->kind == DownloadState::Kind::bookInCloud) {
        card = c;
        break;
      }
  ASSERT_TRUE(card) << "a book in the cloud";
  const auto menu = Robin::library()->bookOptionsMenuCoordinator;
  card->showOptionsMenu();
  advance(0.5);
  ASSERT_TRUE(menu->currentPopup());
  const auto window = menu->stackViewController().view()->window();
  ASSERT_TRUE(window && window->isVisible());
  EXPECT_EQ(menu->rowTitles().front(), "Download Book");
  const auto first = std::dynamic_pointer_cast<SingleButtonViewController>(menu->stackViewController().itemVCs().front());
  EXPECT_EQ(window->firstResponder(), first->theButton()) << "the first row has the focus";
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  advance(0.5);
  EXPECT_FALSE(window->isVisible()) << "the row closed the menu";
  for (int i = 0; i < 60 && card->bookViewModel()->downloadState().value()->kind != DownloadState::Kind::bookOnDevice; ++i)
    advance(0.5);
  EXPECT_EQ(card->bookViewModel()->downloadState().value()->kind, DownloadState::Kind::bookOnDevice);
  card->showOptionsMenu();
  advance(0.5);
  EXPECT_EQ(menu->rowTitles().front(), "Open book");
  menu->closeMenu();
  advance(0.5);
}

TEST(BookOptionsMenu, BookDetailsGiveTheFocusBackToTheThreeDotButtonWhenTheyClose)
{
  struct Case {
    const char* name;
    std::function<void(NSWindow&)> close;
  };
  const Case cases[] = {
      {"Escape", [](NSWindow& window) { TestEvents::pressKey(window, NSKeyCode::escape); }},
      {"the close button",
       [](NSWindow&) { Robin::click(Robin::library()->containerCoordinator->viewPanelViewController->closeViewButton()); }},
  };
  Robin robin;
  Robin::model()->selectedTab = Tab::myLibrary;
  advance(0.5);
  const auto window = Robin::top()->view()->window();
  const auto menu = Robin::library()->bookOptionsMenuCoordinator;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto grid = Robin::top()->libraryVC->appkitLibraryVC()->cardsCollectionView();
    std::shared_ptr<BookCardViewItem> card;
    for (const auto& item : grid->visibleItems())
      if ((card = std::dynamic_pointer_cast<BookCardViewItem>(item)) && card->bookViewModel())
        break;
    ASSERT_TRUE(card && card->bookViewModel());
    const auto button = card->menuButton();
    ASSERT_TRUE(window->makeFirstResponder(button));
    TestEvents::pressKey(*window, NSKeyCode::space);
    advance(0.5);
    const auto popup = menu->stackViewController().view()->window();
    ASSERT_TRUE(popup && popup->isVisible());
    TestEvents::pressKey(*popup, NSKeyCode::tab);
    ASSERT_EQ(popup->firstResponder(), std::dynamic_pointer_cast<SingleButtonViewController>(
                                           menu->stackViewController().itemVCs().at(1))->theButton());
    TestEvents::pressKey(*popup, NSKeyCode::returnKey);
    advance(1.0);
    ASSERT_TRUE(Robin::library()->infoPanelShowing.value()) << "the details opened";
    EXPECT_EQ(Robin::library()->bookInfoBookViewModel, card->bookViewModel());
    EXPECT_NE(window->firstResponder(), button) << "the panel has the focus";

    c.close(*window);
    EXPECT_FALSE(Robin::library()->infoPanelShowing.value()) << "the details closed";
    EXPECT_EQ(window->firstResponder(), button) << "at once";
    EXPECT_TRUE(window->isKeyWindow());
    // The panel slides away meanwhile; the button has the focus again once it has gone.
    window->makeFirstResponder(Robin::top()->view());
    button->setAccessibilityFocused(false);
    advance(LibraryCoordinator::refocusDelay);
    EXPECT_EQ(window->firstResponder(), button) << "again a second later";
    EXPECT_TRUE(button->isAccessibilityFocused());
  }
}

}  // namespace library_sidebar_tests
