// The library window's top controller: the sidebar and pages in either technology, the
// updating overlay, library search and dropped files.
#include "HomeSections.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/Library/SidebarEntryView.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchScenes.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/util/UserState.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/URL.h"
#include "platform/logging/LogCapture.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace HomeSections;

struct Top {
  Top()
  {
    registerUIKitScenes();
    registerPopupScenes();
    registerLibraryPageScenes();
    registerLibrarySearchScenes();
    top = instantiateControllerOrFail<TopViewController>(*make<NSStoryboard>("Home"));
    top->loadViewIfNeeded();
    host.kit.add(top->view());
  }
  void populate(bool declarative = false, bool withUserState = true)
  {
    top->populate(host.library, nullptr, "Libris", host.model, withUserState ? userState : nullptr, declarative,
                  host.menu, true);
  }
  std::shared_ptr<NSView> sidebar() const
  {
    const auto& views = top->sideView()->subviews();
    return views.empty() ? nullptr : views.front();
  }

  Host host;
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<TopViewController> top;
};

TEST(TopViewController, ItsViewsStartWithTheirColoursAndTheOverlayHidden)
{
  Top t;
  const auto& top = *t.top;
  EXPECT_EQ(top.theView()->dragAndDropDelegate().get(), static_cast<DragAndDropViewProtocol*>(t.top.get()));
  EXPECT_EQ(top.dividerLine()->frame().width(), 1.0);
  EXPECT_FALSE(top.dividerLine()->acceptsFirstResponder());
  EXPECT_EQ(top.dividerLine()->boxType(), NSBoxType::custom);
  EXPECT_TRUE(top.overlayView()->isHidden());
  EXPECT_DOUBLE_EQ(top.overlayView()->alphaValue(), 0.9);
  EXPECT_EQ(top.overlayTopLabel()->stringValue(), "Updating Library");
  EXPECT_EQ(top.overlayBottomLabel()->stringValue(), "this may take a moment...");
  EXPECT_EQ(t.top->progressIndicatorVC().parentView(), top.progressView()) << "installed";
  EXPECT_FALSE(t.top->currentSubViewController) << "no page before a tab is chosen";
}

TEST(TopViewController, PopulateInstallsTheSidebarAndConfiguresTheSearch)
{
  Top t;
  t.populate();
  EXPECT_EQ(t.sidebar(), t.top->appKitSidebarVC().view());
  EXPECT_FALSE(t.top->appKitSidebarVC().myAccountButton()->isHidden()) << "the account flag";
  EXPECT_EQ(t.top->appKitSidebarVC().titleLabel()->stringValue(), "Libris");
  EXPECT_FALSE(t.top->currentSubViewController) << "populate places no page";
  EXPECT_FALSE(t.top->librarySearchCoordinator->preferDeclarativeUI);
}

TEST(TopViewController, EachTabPlacesItsPageAndTheSameTabTwiceReusesIt)
{
  Top t;
  t.populate();
  const auto book = bookViewModelOf("9780000000019");
  struct Case {
    Tab tab;
    std::function<std::shared_ptr<NSViewController>()> page;
  };
  const Case cases[] = {
      {Tab::home, [&] { return std::static_pointer_cast<NSViewController>(t.top->homeViewController().shared_from_this()); }},
      {Tab::myLibrary, [&] { return std::static_pointer_cast<NSViewController>(t.top->libraryVC); }},
      {Tab::favorites, [&] { return std::static_pointer_cast<NSViewController>(t.top->favoritesVC); }},
      {Tab::search, [&] { return t.top->librarySearchCoordinator->searchPage(); }},
  };
  for (const auto& c : cases) {
    t.host.library->selectBook(book, std::nullopt);
    t.top->selectTab(c.tab);
    const auto page = c.page();
    ASSERT_TRUE(page) << static_cast<int>(c.tab);
    EXPECT_EQ(t.top->currentSubViewController, page);
    EXPECT_EQ(page->parent(), t.top);
    EXPECT_EQ(page->view()->superview(), t.top->mainView());
    EXPECT_FALSE(t.host.library->selectedBookViewModel) << "the selected book is cleared";
    t.top->selectTab(c.tab);
    EXPECT_EQ(c.page(), page) << "the same controller again";
    EXPECT_EQ(t.top->currentSubViewController, page);
  }
  EXPECT_EQ(t.top->favoritesVC->headerLabel()->stringValue(), "Favorites");
  EXPECT_EQ(t.top->libraryVC->headerLabel()->stringValue(), "My Library");

  t.top->selectTab(Tab::explore);
  EXPECT_FALSE(t.top->currentSubViewController) << "no container coordinator: no page";
}

TEST(TopViewController, SwitchingTechnologyShowsHomeAndKeepsWhatItMade)
{
  Top t;
  t.populate();
  t.top->selectTab(Tab::myLibrary);
  const auto shelf = t.top->libraryVC;

  t.top->setUpSearch(true);
  ASSERT_TRUE(t.top->sidebarViewHost);
  EXPECT_EQ(t.sidebar(), t.top->sidebarViewHost->view()) << "the declarative sidebar";
  ASSERT_TRUE(t.top->homeViewHost);
  EXPECT_EQ(t.top->currentSubViewController, t.top->homeViewHost) << "home, whatever showed before";
  EXPECT_TRUE(t.top->librarySearchCoordinator->preferDeclarativeUI);
  t.top->selectTab(Tab::myLibrary);
  ASSERT_TRUE(t.top->myLibraryViewHost);
  EXPECT_EQ(t.top->currentSubViewController, t.top->myLibraryViewHost);
  const auto hosts = std::make_tuple(t.top->sidebarViewHost, t.top->homeViewHost, t.top->myLibraryViewHost);

  t.top->appKitSidebarVC().titleLabel()->setStringValue("");
  t.top->setUpSearch(false);
  EXPECT_EQ(t.sidebar(), t.top->appKitSidebarVC().view());
  EXPECT_EQ(t.top->appKitSidebarVC().titleLabel()->stringValue(), "Libris") << "the AppKit sidebar is built again";
  EXPECT_EQ(t.top->currentSubViewController.get(), &t.top->homeViewController());
  t.top->selectTab(Tab::myLibrary);
  EXPECT_EQ(t.top->libraryVC, shelf) << "the AppKit shelf is reused";

  t.top->setUpSearch(true);
  t.top->selectTab(Tab::myLibrary);
  EXPECT_EQ(std::make_tuple(t.top->sidebarViewHost, t.top->homeViewHost, t.top->myLibraryViewHost), hosts)
      << "the hosts are made once";
}

// With the selection followed as the container coordinator follows it, a switch made
// while My Library shows ends on the home page with Home selected in the new sidebar, the
// page placed once; with Home selected already, nothing is written.
TEST(TopViewController, SwitchingTechnologySelectsHomeSoTheSidebarAgreesWithThePage)
{
  Top t;
  t.populate();
  std::vector<Tab> followed;
  const auto follow = t.host.model->selectedTab.publisher().sink([&](Tab tab) {
    followed.push_back(tab);
    t.top->selectTab(tab);
  });
  t.host.model->selectedTab = Tab::myLibrary;
  EXPECT_EQ(t.top->currentSubViewController, t.top->libraryVC);
  followed.clear();

  t.top->setUpSearch(true);
  EXPECT_EQ(t.host.model->selectedTab.value(), Tab::home);
  EXPECT_EQ(followed, std::vector<Tab>{Tab::home}) << "one write, one placement";
  ASSERT_TRUE(t.top->homeViewHost);
  EXPECT_EQ(t.top->currentSubViewController, t.top->homeViewHost);
  settle();
  const auto entries = viewsOf<SidebarEntryView>(t.top->sidebarViewHost->view());
  std::vector<std::string> selected;
  for (const auto& entry : entries)
    if (entry->isSelected())
      selected.push_back(entry->title());
  EXPECT_EQ(selected, std::vector<std::string>{"Home"}) << "the declarative sidebar lights the page shown";

  followed.clear();
  t.top->setUpSearch(false);
  EXPECT_TRUE(followed.empty()) << "Home was selected already";
  EXPECT_EQ(t.top->currentSubViewController.get(), &t.top->homeViewController()) << "the AppKit home page";
}

TEST(TopViewController, WithoutUserStateNoDeclarativePageIsPlaced)
{
  Top t;
  t.populate(true, false);
  t.top->selectTab(Tab::home);
  EXPECT_FALSE(t.top->currentSubViewController) << "no home without user state";
  t.top->selectTab(Tab::favorites);
  EXPECT_FALSE(t.top->favoritesViewHost);
  EXPECT_FALSE(t.top->currentSubViewController) << "nothing new, the page stays";
}

TEST(TopViewController, LibrarySearchSelectsTheSearchPageAndSearchesTitlesForAText)
{
  Top t;
  t.populate();
  t.top->showLibrarySearch("");
  EXPECT_EQ(t.host.model->selectedTab.value(), Tab::search);
  EXPECT_FALSE(t.top->librarySearchCoordinator->currentQuery()) << "an empty text searches nothing";

  t.top->librarySearchCoordinator->preferedResults = LibrarySearchCoordinator::PreferedSearchResults::book;
  t.top->showLibrarySearch("  river  ");
  EXPECT_EQ(t.top->librarySearchCoordinator->currentQuery(), "  river  ") << "searched as typed";
  EXPECT_EQ(t.top->librarySearchCoordinator->preferedResults, LibrarySearchCoordinator::PreferedSearchResults::title);
}

TEST(TopViewController, TheOverlayShowsWithATitleAndHidesWithout)
{
  Top t;
  t.populate();
  t.top->showUpdatingOverlay("Updating Library", std::nullopt);
  EXPECT_FALSE(t.top->overlayView()->isHidden());
  EXPECT_EQ(t.top->overlayBottomLabel()->stringValue(), "") << "no subtitle: an empty line";
  EXPECT_FALSE(t.top->progressView()->isHidden()) << "the indicator runs";
  t.top->showUpdatingOverlay("Again", "more");
  EXPECT_EQ(t.top->updatingOverlay(), std::make_pair(std::string("Again"), std::string("more")));
  for (int i = 0; i < 2; ++i) {
    t.top->showUpdatingOverlay(std::nullopt, std::nullopt);
    EXPECT_TRUE(t.top->overlayView()->isHidden());
    EXPECT_TRUE(t.top->progressView()->isHidden());
    EXPECT_FALSE(t.top->updatingOverlay());
  }
}

TEST(TopViewController, ADropWithTheWindowManagerGoneIsLoggedAndIgnored)
{
  Top t;
  t.populate();
  LogCapture log;
  const auto home = std::string(std::getenv("HOME") ? std::getenv("HOME") : "/root");
  t.top->processURLs({URL::fileURL(home + "/Downloads/Garden-Notes.epub")});
  const auto lines = log.lines();
  const auto line = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.message.starts_with("TopViewController - processURLs ");
  });
  ASSERT_NE(line, lines.end());
  EXPECT_EQ(line->message, "TopViewController - processURLs [file:///home/USER/Downloads/Garden-Notes.epub]")
      << "the user's home is not written";
}

} // namespace
