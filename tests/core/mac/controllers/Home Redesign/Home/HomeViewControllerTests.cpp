// The AppKit home page: which sections it stacks, in which order, what their presses do,
// and focus scrolling a section into view.
#include "HomeSections.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/foundation/UserDefaults.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace home_view_controller_tests {

namespace {

using namespace HomeSections;

constexpr const char* storePage = "https://store.example.org/toolbar";

LocationsClient pagesWithStore()
{
  auto client = helpPages();
  client.getStoreToolbarUrl = answering(storePage);
  return client;
}

std::vector<std::shared_ptr<BookViewModel>> books(int count)
{
  std::vector<std::shared_ptr<BookViewModel>> list;
  for (int i = 0; i < count; ++i)
    list.push_back(bookViewModelOf("97800000000" + std::to_string(10 + i)));
  return list;
}

struct Home {
  explicit Home(bool shopNow = true, bool hasExplore = false, LocationsClient client = pagesWithStore())
      : host(std::move(client))
  {
    registerUIKitScenes();
    registerPopupScenes();
    registerLibraryPageScenes();
    host.library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", shopNow, false,
                                                        "", "", false, false, "ocean");
    host.library->libraryViewModel = host.model;
    host.model->hasExplore = hasExplore;
    page = instantiateControllerOrFail<HomeViewController>(*make<NSStoryboard>("Home"));
    page->loadViewIfNeeded();
    page->view()->setFrame({0, 0, 1100, 800});
    host.kit.add(page->view());
  }
  void configure(bool askwyn = false)
  {
    page->configure(host.library, host.model, userState, "Libris", askwyn, host.menu);
    page->view()->layoutSubtreeIfNeeded();
  }
  std::vector<std::shared_ptr<NSViewController>> sections() const { return page->homeVC()->itemVCs(); }

  Host host;
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<HomeViewController> page;
};

TEST(HomeViewController, StacksItsSectionsByTheLibrarysStateAndTheEdition)
{
  struct Case {
    bool shopNow, hasExplore, askwyn, bannerSeen;
    int bookCount;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {true, false, true, false, 7, {"banner", "recent", "blocks", "store", "side"}},
      {true, true, false, false, 7, {"banner", "recent", "blocks", "store", "blocks2"}},
      {false, true, false, true, 2, {"recent", "blocks", "explore", "blocks2"}},
      {false, false, false, false, 0, {"banner", "blocks", "blocks2"}},
  };
  for (const auto& c : cases) {
    Home home(c.shopNow, c.hasExplore);
    home.userState->hasUserSeen11_0_HomeOnBoarding = c.bannerSeen;
    home.host.library->unfilteredBooklist.onNext(books(c.bookCount));
    home.configure(c.askwyn);
    auto& page = *home.page;
    const std::map<NSViewController*, std::string> names{
        {&page.onBoardingVC(), "banner"},          {&page.recentActivityVC(), "recent"},
        {&page.featureBlocksVC(), "blocks"},       {&page.featureBlocksVC2(), "blocks2"},
        {&page.storeBannerViewController(), "store"}, {&page.exploreBannerViewController(), "explore"},
        {&page.featureSideBlockVC(), "side"}};
    std::vector<std::string> shown;
    for (const auto& section : home.sections())
      shown.push_back(names.at(section.get()));
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(page.featureBlocksVC().headerLabel()->stringValue(),
              c.bookCount ? "Enhance Your Experience" : "Get Started");
    if (!c.askwyn) {
      EXPECT_EQ(page.featureBlocksVC2().headerLabel()->stringValue(), "Read & Study");
    }
  }
}

TEST(HomeViewController, TheHeroesCarryTheirTexts)
{
  Home store(true);
  store.configure();
  EXPECT_EQ(store.page->storeBannerViewController().justHeaderLabel()->stringValue(),
            "Find additional eTextbooks on our Store!");
  EXPECT_EQ(store.page->storeBannerViewController().buttonLabel(), "Shop Now");

  Home explore(false, true);
  explore.configure();
  auto& hero = explore.page->exploreBannerViewController();
  EXPECT_EQ(hero.headerLabel()->stringValue(), "Explore content available to you");
  EXPECT_EQ(hero.descriptionLabel()->stringValue(), "Discover the books available to read right now!");
  EXPECT_EQ(hero.buttonLabel(), "Explore Now");
  EXPECT_EQ(explore.page->onBoardingVC().welcomeLabel()->stringValue(), "Welcome to Libris!");
}

TEST(HomeViewController, FollowsTheListTheExploreFlagAndTheBannersFlagWithoutMakingSectionsAgain)
{
  Home home(false, false);
  home.configure();
  const auto blocks = home.sections()[1];
  ASSERT_EQ(home.sections().size(), 3u) << "banner, blocks, read & study";

  home.host.library->unfilteredBooklist.onNext(books(1));
  EXPECT_EQ(home.sections()[1].get(), &home.page->recentActivityVC()) << "a first book brings the row";
  home.host.model->hasExplore = true;
  EXPECT_EQ(home.sections()[3].get(), &home.page->exploreBannerViewController()) << "the new flag, not the old one";

  home.page->onBoardingVC().closeButton()->takeAction();
  settle(0.5);
  EXPECT_TRUE(home.userState->hasUserSeen11_0_HomeOnBoarding.value());
  EXPECT_EQ(home.sections().front().get(), &home.page->recentActivityVC()) << "rebuilt without the banner at once";
  EXPECT_EQ(home.sections()[1], blocks) << "the same section controller";

  const int builds = home.page->builds();
  home.configure();
  EXPECT_GT(home.page->builds(), builds);
  EXPECT_EQ(home.sections().front().get(), &home.page->recentActivityVC()) << "closed stays closed";
}

TEST(HomeViewController, TheStoreHeroOpensTheStoreOnceHoweverOftenThePageWasShown)
{
  Home home(true);
  for (int i = 0; i < 3; ++i)
    home.configure();
  home.page->storeBannerViewController().storeButton()->takeAction();
  settle(0.5);
  EXPECT_EQ(opened(), std::vector<std::string>{storePage});
}

TEST(HomeViewController, TheExploreHeroSelectsExplore)
{
  Home home(false, true);
  home.configure();
  home.page->exploreBannerViewController().storeButton()->takeAction();
  settle(0.5);
  EXPECT_EQ(home.host.model->selectedTab.value(), Tab::explore);
}

TEST(HomeViewController, TheBannersButtonOpensTheFeaturesHelpOrItsFallback)
{
  struct Case {
    std::optional<std::string> address;
    std::string expected;
  };
  const Case cases[] = {
      {"https://help.example.org/features", "https://help.example.org/features"},
      {std::nullopt, "https://support.libravo.com/hc/en-us"},
      {"", "https://support.libravo.com/hc/en-us"},
      {"not a url at all", "https://support.libravo.com/hc/en-us"},
  };
  for (const auto& c : cases) {
    auto client = pagesWithStore();
    client.getLibravoFeaturesSupportUrl = answering(c.address);
    Home home(true, false, client);
    home.configure();
    home.page->onBoardingVC().faqButton()->takeAction();
    settle(0.5);
    EXPECT_EQ(opened(), std::vector<std::string>{c.expected}) << c.address.value_or("none");
  }
}

TEST(HomeViewController, WithoutUserStateNoPageIsBuilt)
{
  Home home;
  home.page->configure(home.host.library, home.host.model, nullptr, "Libris", false, home.host.menu);
  EXPECT_FALSE(home.page->homeVC());
  EXPECT_EQ(home.page->builds(), 0);
}

TEST(HomeViewController, LeavingThePageClearsTheSelectedBook)
{
  Home home;
  home.configure();
  const auto book = bookViewModelOf("9780000000010");
  home.host.library->selectBook(book, std::nullopt);
  ASSERT_EQ(home.host.library->selectedBookViewModel, book);
  home.page->viewDidDisappear();
  EXPECT_FALSE(home.host.library->selectedBookViewModel);
}

TEST(HomeViewController, ASectionTakingTheFocusBelowTheVisibleAreaIsScrolledIntoView)
{
  Home home(true);
  home.host.library->unfilteredBooklist.onNext(books(3));
  home.page->view()->setFrame({0, 0, 1100, 400});
  home.configure(false);
  const auto scroll = home.page->homeVC()->scrollView();
  const auto clip = scroll->contentView();
  const auto last = home.page->featureBlocksVC2().view();
  const auto visibleBefore = clip->documentVisibleRect();
  const NSRect lastFrame = clip->documentView()->convertFrom(last->bounds(), last.get());
  ASSERT_GT(lastFrame.minY(), visibleBefore.maxY()) << "the closing section starts out of sight";

  ASSERT_TRUE(last->window());
  home.host.kit.window->makeFirstResponder(home.page->featureBlocksVC2().blockVC(0).imageButton());
  const auto visible = clip->documentVisibleRect();
  EXPECT_TRUE(visible.minY() <= lastFrame.minY() + 1 && lastFrame.minY() < visible.maxY())
      << "scrolled to the section: " << visible.minY() << " .. " << visible.maxY() << " for " << lastFrame.minY();
}

TEST(HomeViewController, ConfiguringAgainWithTheSameSectionsLeavesThemInPlaceWithTheFocus)
{
  Home home(true);
  home.host.library->unfilteredBooklist.onNext(books(3));
  home.configure(false);
  const auto sections = home.sections();
  const auto button = home.page->featureBlocksVC2().blockVC(0).imageButton();
  ASSERT_TRUE(home.host.kit.window->makeFirstResponder(button));

  home.configure(false);
  EXPECT_EQ(home.sections(), sections);
  EXPECT_EQ(home.host.kit.window->firstResponder(), button) << "the sections never left the window";

  home.host.model->hasExplore = true;
  home.host.library->unfilteredBooklist.onNext(books(0));
  EXPECT_EQ(home.sections().size(), sections.size() - 1) << "without recent activity: the stack is built anew";
  EXPECT_EQ(home.page->featureBlocksVC().headerLabel()->stringValue(), "Get Started");
}

} // namespace

}  // namespace home_view_controller_tests
