// The AppKit library sidebar and the catalogue of its action buttons: what each build
// shows, the highlighted page, presses through the library coordinator, focus and
// scrolling.
#include "core/mac/controllers/Home Redesign/Home/HomeSections.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Library/SidebarButtons.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TwoLineButton.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/app/NSStoryboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace HomeSections;

LocationsClient storePages()
{
  LocationsClient client = helpPages();
  client.getStoreToolbarUrl = answering("https://store.example.org/toolbar");
  client.getStoreMainUrl = answering("https://store.example.org/main");
  client.getSupportUrl = answering("https://help.example.org/");
  return client;
}

std::shared_ptr<LibraryCoordinator> coordinatorWithStore(const std::shared_ptr<LibraryViewModel_V2>& model,
                                                         bool shopNowEnabled)
{
  auto coordinator = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "",
                                                          shopNowEnabled, false, "", "", false, false, "ocean");
  coordinator->libraryViewModel = model;
  return coordinator;
}

struct Sidebar {
  explicit Sidebar(NSSize size = {220, 800}) : host(storePages())
  {
    registerUIKitScenes();
    registerPopupScenes();
    registerLibraryPageScenes();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    host.kit.window->setFrame({{100, 100}, size}, false);
    controller = instantiateControllerOrFail<AppKitSidebarViewController>(*make<NSStoryboard>("Home"));
    controller->loadViewIfNeeded();
    controller->view()->setFrame({{0, 0}, size});
    host.kit.add(controller->view());
  }
  void build(bool showAccount = true, bool withCoordinator = true, bool withModel = true)
  {
    controller->buildSidebar(withCoordinator ? library : nullptr, "Libris", withModel ? host.model : nullptr,
                             showAccount);
    settle();
  }
  void click(const std::shared_ptr<BasicButton>& button)
  {
    TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()}, 1);
    settle(0.5);
  }

  Host host;
  std::shared_ptr<LibraryCoordinator> library = coordinatorWithStore(host.model, true);
  std::shared_ptr<AppKitSidebarViewController> controller;
};

bool looksSelected(const std::shared_ptr<BasicButton>& button)
{
  return button->backgroundColor() == paletteBrandSecondary();
}

TEST(SidebarButtons, EachCaseHasItsTitleIconAndHelpText)
{
  struct Row {
    SidebarButtons button;
    std::string title;
    const char* icon;
    std::optional<std::string> help;
  };
  const Row rows[] = {
      {SidebarButtons::store, "Store", "IconsMiscellaneoustag", "Go to our store page in your browser"},
      {SidebarButtons::myAccount, "My Account", "account", "Go to your account page in your browser"},
      {SidebarButtons::help, "Help", "question circle", "Go to our help page in your browser"},
      {SidebarButtons::feedback, "Feedback", "chat", "Go to our feedback page in your browser"},
      {SidebarButtons::signOut, "Sign Out", "sign_out", std::nullopt},
  };
  ASSERT_EQ(std::size(allSidebarButtons), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(allSidebarButtons[i], row.button) << "in the order they stand";
    EXPECT_EQ(title(row.button), row.title);
    EXPECT_EQ(id(row.button), row.title);
    EXPECT_EQ(helpText(row.button), row.help);
    ASSERT_TRUE(icon(row.button)) << row.icon;
    EXPECT_EQ(icon(row.button), NSImage::imageNamed(row.icon));
  }
}

TEST(SidebarButtons, APressWithoutACoordinatorDoesNothing)
{
  Host host(storePages());
  std::weak_ptr<LibraryCoordinator> gone;
  {
    auto coordinator = coordinatorWithStore(host.model, true);
    gone = coordinator;
  }
  for (const auto button : allSidebarButtons)
    press(button, gone);
  settle(1);
  EXPECT_TRUE(opened().empty());
}

TEST(SidebarButtons, StoreAndHelpOpenTheirPagesInTheBrowser)
{
  Host host(storePages());
  const auto library = coordinatorWithStore(host.model, true);
  press(SidebarButtons::store, library);
  EXPECT_TRUE(opened().empty()) << "the page opens in a task, after the press";
  settle();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.example.org/toolbar"})) << "the toolbar's store page";
  press(SidebarButtons::help, library);
  settle();
  EXPECT_EQ(opened().back(), "https://help.example.org/");
}

TEST(AppKitSidebarViewController, TheViewStartsWithTheSidebarColoursAndNoFocusableFrame)
{
  Sidebar s;
  const auto& c = *s.controller;
  for (const auto& view : {c.theView(), c.buttonsView(), c.topView(), c.bottomView()})
    EXPECT_EQ(view->backgroundColor(), paletteDeleteBackground());
  EXPECT_FALSE(c.theView()->acceptsFirstResponder());
  EXPECT_FALSE(c.buttonsScrollView()->acceptsFirstResponder());
  EXPECT_FALSE(c.titleLabel()->acceptsFirstResponder());
  EXPECT_EQ(c.buttonsScrollView()->accessibilityLabel(), "Home menu scroll area");
}

TEST(AppKitSidebarViewController, ABuildShowsTheBrandTabsAndButtonsWithTheirTexts)
{
  Sidebar s;
  s.build();
  const auto& c = *s.controller;
  EXPECT_EQ(c.titleLabel()->stringValue(), "Libris");
  EXPECT_EQ(c.appIconView()->image(), NSImage::imageNamed("AppIcon"));
  EXPECT_EQ(c.shelfsLabel()->stringValue(), "My Shelves");
  EXPECT_FALSE(c.shelfsLabel()->acceptsFirstResponder());
  struct Row {
    std::shared_ptr<BasicButton> button;
    std::string title;
    std::string toolTip;
  };
  const Row rows[] = {
      {c.homeButton(), "Home", "Home"},
      {c.searchButton(), "Search", "Search"},
      {c.myLibraryButton(), "My Library", "My Library"},
      {c.favoritesButton(), "Favorites", "Favorites"},
      {c.storeButton(), "Store", "Go to our store page in your browser"},
      {c.myAccountButton(), "My Account", "Go to your account page in your browser"},
      {c.helpButton(), "Help", "Go to our help page in your browser"},
      {c.feedbackButton(), "Feedback", "Go to our feedback page in your browser"},
      {c.signOutButton(), "Sign Out", "Sign Out"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.button->title(), row.title);
    EXPECT_EQ(row.button->toolTip(), row.toolTip) << row.title;
    EXPECT_FALSE(row.button->isHidden()) << row.title;
  }
  EXPECT_EQ(c.storeButton()->backgroundColor(), paletteAllOnes()) << "the store stands out";
  EXPECT_EQ(c.helpButton()->backgroundColor(), paletteDeleteBackground());
  for (const auto& line : {c.dividerLine(), c.storeDividerLine()}) {
    EXPECT_EQ(line->boxType(), NSBoxType::custom);
    EXPECT_EQ(line->frame().height(), 1);
  }
}

TEST(AppKitSidebarViewController, TheExploreTabFollowsTheAccountAndMovesTheHeading)
{
  Sidebar s;
  s.build();
  const auto& c = *s.controller;
  EXPECT_TRUE(c.exploreButton()->isHidden());
  EXPECT_EQ(c.shelfsLabelTopConstraint()->constant(), 24);
  const CGFloat headingWithout = c.shelfsLabel()->convertTo(c.shelfsLabel()->bounds(), nullptr).maxY();
  s.host.model->hasExplore = true;
  settle();
  EXPECT_FALSE(c.exploreButton()->isHidden());
  EXPECT_EQ(c.exploreButton()->title(), "Explore");
  EXPECT_EQ(c.shelfsLabelTopConstraint()->constant(), 68);
  const NSRect explore = c.exploreButton()->convertTo(c.exploreButton()->bounds(), nullptr);
  const NSRect search = c.searchButton()->convertTo(c.searchButton()->bounds(), nullptr);
  const NSRect heading = c.shelfsLabel()->convertTo(c.shelfsLabel()->bounds(), nullptr);
  EXPECT_LT(explore.maxY(), search.minY()) << "Explore under Search";
  EXPECT_LT(heading.maxY(), explore.minY()) << "the heading under Explore";
  EXPECT_DOUBLE_EQ(headingWithout - heading.maxY(), 44);
  s.host.model->hasExplore = false;
  settle();
  EXPECT_TRUE(c.exploreButton()->isHidden());
  EXPECT_EQ(c.shelfsLabelTopConstraint()->constant(), 24);
}

TEST(AppKitSidebarViewController, TheAccountAndStoreButtonsFollowTheirFlags)
{
  struct Case {
    bool showAccount;
    bool shopNow;
    bool withCoordinator;
    bool accountShown;
    CGFloat helpTop;
    bool storeShown;
  };
  const Case cases[] = {
      {true, true, true, true, 51, true},
      {false, true, true, false, 11, true},
      {true, false, true, true, 51, false},
      {true, true, false, true, 51, false},
  };
  for (const auto& k : cases) {
    Sidebar s;
    s.library = coordinatorWithStore(s.host.model, k.shopNow);
    s.build(k.showAccount, k.withCoordinator);
    const auto& c = *s.controller;
    EXPECT_EQ(!c.myAccountButton()->isHidden(), k.accountShown) << k.showAccount;
    EXPECT_EQ(c.helpButtonTopConstraint()->constant(), k.helpTop);
    EXPECT_EQ(!c.storeButton()->isHidden(), k.storeShown) << k.shopNow << k.withCoordinator;
    for (const auto& always : {c.helpButton(), c.feedbackButton(), c.signOutButton()})
      EXPECT_FALSE(always->isHidden());
  }
}

TEST(AppKitSidebarViewController, ATabPressWritesThePageAndTheHighlightFollowsTheModel)
{
  Sidebar s;
  s.host.model->selectedTab = Tab::myLibrary;
  s.host.model->hasExplore = true;
  s.build();
  const auto& c = *s.controller;
  EXPECT_TRUE(looksSelected(c.myLibraryButton())) << "the current page at once";
  EXPECT_EQ(c.selectedButton(), c.myLibraryButton());
  struct Step {
    std::shared_ptr<BasicButton> tab;
    Tab page;
  };
  const Step steps[] = {{c.homeButton(), Tab::home},         {c.searchButton(), Tab::search},
                        {c.exploreButton(), Tab::explore},   {c.favoritesButton(), Tab::favorites},
                        {c.myLibraryButton(), Tab::myLibrary}};
  for (const auto& step : steps) {
    const auto before = c.selectedButton();
    s.click(step.tab);
    EXPECT_EQ(s.host.model->selectedTab.value(), step.page);
    EXPECT_EQ(c.selectedButton(), step.tab);
    EXPECT_TRUE(looksSelected(step.tab));
    EXPECT_FALSE(looksSelected(before)) << "the previous tab lets go";
  }
  std::vector<Tab> written;
  const auto watch = s.host.model->selectedTab.publisher().sink([&](Tab tab) { written.push_back(tab); });
  written.clear();
  s.click(c.myLibraryButton());
  EXPECT_EQ(written, std::vector<Tab>{Tab::myLibrary}) << "the page shown is written again";
}

TEST(AppKitSidebarViewController, WithoutAModelNoTabIsHighlightedAndExploreStaysHidden)
{
  Sidebar s;
  s.host.model->hasExplore = true;
  s.build(true, true, false);
  const auto& c = *s.controller;
  EXPECT_TRUE(c.exploreButton()->isHidden());
  EXPECT_FALSE(c.selectedButton());
  for (const auto tab : {Tab::home, Tab::search, Tab::myLibrary, Tab::favorites})
    EXPECT_FALSE(looksSelected(c.tabButton(tab)));
}

TEST(AppKitSidebarViewController, BuildingTwiceLeavesOneActionPerPress)
{
  Sidebar s;
  s.build();
  s.build();
  s.click(s.controller->helpButton());
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://help.example.org/"}));
  s.click(s.controller->storeButton());
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://help.example.org/", "https://store.example.org/toolbar"}));
}

TEST(AppKitSidebarViewController, ACoordinatorThatHasGoneMakesPressesDoNothing)
{
  Sidebar s;
  s.build();
  s.library.reset();
  for (const auto button : allSidebarButtons)
    s.click(s.controller->actionButton(button));
  s.click(s.controller->favoritesButton());
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(s.host.model->selectedTab.value(), Tab::home);
}

TEST(AppKitSidebarViewController, HomeTakesTheFocusOneAndAHalfSecondsAfterEachBuild)
{
  Sidebar s;
  s.build();
  const auto& c = *s.controller;
  ASSERT_TRUE(s.host.kit.window->makeFirstResponder(c.signOutButton()));
  settle(1.4);
  EXPECT_EQ(s.host.kit.window->firstResponder(), c.signOutButton());
  settle(0.2);
  EXPECT_EQ(s.host.kit.window->firstResponder(), c.homeButton());
}

TEST(AppKitSidebarViewController, AShortWindowScrollsTheTabsAndAFocusedTabComesIntoView)
{
  Sidebar s({220, 420});
  s.host.model->hasExplore = true;
  s.build();
  const auto& c = *s.controller;
  const auto clip = c.buttonsScrollView()->contentView();
  EXPECT_GT(c.buttonsView()->frame().height(), clip->bounds().height()) << "the tabs keep their height";
  EXPECT_DOUBLE_EQ(c.buttonsViewHeightConstraint()->constant(), c.topView()->fittingSize().height);
  const auto favorites = c.favoritesButton();
  const auto visible = [&](const std::shared_ptr<NSView>& view) {
    const NSRect shown = clip->convertTo(clip->bounds(), nullptr);
    const NSRect inWindow = view->convertTo(view->bounds(), nullptr);
    return inWindow.minY() >= shown.minY() - 0.5 && inWindow.maxY() <= shown.maxY() + 0.5;
  };
  ASSERT_FALSE(visible(favorites));
  ASSERT_TRUE(s.host.kit.window->makeFirstResponder(favorites));
  settle();
  EXPECT_TRUE(visible(favorites));
  settle(2);
  EXPECT_EQ(s.host.kit.window->firstResponder(), c.homeButton());
  EXPECT_TRUE(visible(c.homeButton())) << "Home scrolled back";
}

TEST(AppKitSidebarViewController, ATallWindowFillsTheScrollAreaWithNothingToScroll)
{
  Sidebar s({220, 900});
  s.build();
  const auto& c = *s.controller;
  const auto clip = c.buttonsScrollView()->contentView();
  EXPECT_DOUBLE_EQ(c.buttonsView()->frame().height(), clip->bounds().height());
  EXPECT_GT(c.buttonsViewHeightConstraint()->constant(), c.topView()->fittingSize().height);
}

TEST(AppKitSidebarViewController, TheTabsAndButtonsFormTheKeyLoopInTheirOrder)
{
  Sidebar s;
  s.host.model->hasExplore = true;
  s.build();
  const auto& c = *s.controller;
  const std::vector<std::shared_ptr<NSView>> order{
      c.homeButton(),  c.searchButton(),    c.exploreButton(), c.myLibraryButton(), c.favoritesButton(),
      c.storeButton(), c.myAccountButton(), c.helpButton(),    c.feedbackButton(),  c.signOutButton()};
  s.host.kit.window->recalculateKeyViewLoop();
  ASSERT_TRUE(s.host.kit.window->makeFirstResponder(order.front()));
  for (std::size_t i = 1; i < order.size(); ++i) {
    // What Tab does; the test window's content keeps the key events for itself.
    s.host.kit.window->selectNextKeyView({});
    EXPECT_EQ(s.host.kit.window->firstResponder(), order[i]) << i;
  }
  s.host.kit.window->selectNextKeyView({});
  EXPECT_NE(s.host.kit.window->firstResponder(), c.signOutButton()) << "the loop goes on";
}

} // namespace
