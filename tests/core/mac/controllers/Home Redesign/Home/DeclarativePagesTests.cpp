// The declarative home and shelf pages, the side-loading panel and the sidebar
// button's starting state.
#include "HomeSections.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/HomeView.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/SideloadingOnboardingViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryBookCardView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryView.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Library/SidebarButtonView.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/ui/popups/BannerView.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "platform/appkit/app/AdaptiveGridView.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ScrollViewProxy.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/testing/TestEvents.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace HomeSections;

LibraryCoordinator::BookList books(int count)
{
  LibraryCoordinator::BookList list;
  for (int i = 0; i < count; ++i)
    list.push_back(bookViewModelOf("97800000001" + std::to_string(10 + i)));
  return list;
}

struct Page {
  explicit Page(bool shopNow = true, NSSize size = {1100, 800})
  {
    registerUIKitScenes();
    registerPopupScenes();
    registerLibraryPageScenes();
    host.library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", shopNow, false,
                                                        "", "", false, false, "ocean");
    host.library->libraryViewModel = host.model;
    hosting = make<NSHostingView>(nullptr);
    hosting->setFrame({{0, 0}, size});
    host.kit.add(hosting);
  }
  void show(std::shared_ptr<DeclarativeView> root)
  {
    hosting->setRootView(std::move(root));
    settle();
  }
  std::vector<std::string> texts() const
  {
    std::vector<std::string> strings;
    for (const auto& field : viewsOf<NSTextField>(hosting))
      strings.push_back(field->stringValue());
    return strings;
  }
  bool shows(const std::string& text) const
  {
    const auto all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }

  Host host;
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<NSHostingView> hosting;
};

TEST(HomeView, ShowsTheSectionsOfTheAppKitPageUnderItsConditions)
{
  struct Case {
    bool shopNow;
    std::optional<bool> hasExplore;
    bool askwyn;
    int bookCount;
    std::vector<std::string> shown, absent;
  };
  const Case cases[] = {
      {true, std::nullopt, true, 3, {"Welcome to Libris!", "Recent Activity", "Enhance Your Experience",
                                      "Find additional eTextbooks on our Store!"},
       {"Explore content available to you"}},
      {false, std::nullopt, false, 0, {"Welcome to Libris!", "Get Started", "Read & Study"},
       {"Recent Activity", "Explore content available to you", "Find additional eTextbooks on our Store!"}},
      {false, true, false, 1, {"Recent Activity", "Explore content available to you", "Read & Study"}, {}},
  };
  for (const auto& c : cases) {
    Page page(c.shopNow);
    page.host.library->unfilteredBooklist.onNext(books(c.bookCount));
    page.show(std::make_shared<HomeView>(page.host.model, page.userState, "Libris", page.host.library, c.hasExplore,
                                         c.askwyn));
    for (const auto& text : c.shown)
      EXPECT_TRUE(page.shows(text)) << text;
    for (const auto& text : c.absent)
      EXPECT_FALSE(page.shows(text)) << text;
  }
}

TEST(HomeView, ClosingTheBannerAndANewListAloneEvaluateThePageAgain)
{
  Page page(false);
  page.show(std::make_shared<HomeView>(page.host.model, page.userState, "Libris", page.host.library, std::nullopt,
                                       false));
  ASSERT_TRUE(page.shows("Welcome to Libris!"));
  ASSERT_FALSE(page.shows("Recent Activity"));

  page.host.library->unfilteredBooklist.onNext(books(2));
  settle();
  EXPECT_TRUE(page.shows("Recent Activity")) << "a list the model does not announce";
  EXPECT_TRUE(page.shows("Enhance Your Experience"));

  page.userState->hasUserSeen11_0_HomeOnBoarding = true;
  settle();
  EXPECT_FALSE(page.shows("Welcome to Libris!"));
}

// Scrolls the page so that the view can be clicked.
void inSight(Page& page, const NSView& view)
{
  ScrollViewProxy(std::dynamic_pointer_cast<NSScrollView>(page.hosting->hostedView())).scrollTo(view);
}

TEST(HomeView, TheHeroesActions)
{
  Page store(true);
  auto client = helpPages();
  client.getStoreToolbarUrl = answering("https://store.example.org/toolbar");
  DependencyScope scope(withLocations(client));
  store.show(std::make_shared<HomeView>(store.host.model, store.userState, "Libris", store.host.library, std::nullopt,
                                        false));
  auto heroes = viewsOf<BannerView>(store.hosting);
  ASSERT_EQ(heroes.size(), 1u);
  inSight(store, *heroes[0]);
  TestEvents::click(*heroes[0]->button(), {90, 20});
  settle(0.5);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example.org/toolbar"});

  Page explore(false);
  explore.show(std::make_shared<HomeView>(explore.host.model, explore.userState, "Libris", explore.host.library, true,
                                          false));
  heroes = viewsOf<BannerView>(explore.hosting);
  ASSERT_EQ(heroes.size(), 1u);
  EXPECT_EQ(heroes[0]->header(), "Explore content available to you");
  inSight(explore, *heroes[0]);
  TestEvents::click(*heroes[0]->button(), {90, 20});
  settle(0.5);
  EXPECT_EQ(explore.host.model->selectedTab.value(), Tab::explore);
}

// Full keyboard access on: a tile that takes the focus reports it.
TEST(HomeView, FocusInTheClosingSectionCentresItAnimatedAndInTheFirstBlocksScrollsTheLeast)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  Page page(true, {1100, 500});
  page.host.library->unfilteredBooklist.onNext(books(3));
  page.show(std::make_shared<HomeView>(page.host.model, page.userState, "Libris", page.host.library, std::nullopt,
                                       false));
  const auto scroll = std::dynamic_pointer_cast<NSScrollView>(page.hosting->hostedView());
  ASSERT_TRUE(scroll);
  const auto clip = scroll->contentView();
  const auto buttons = viewsOf<MouseCircleButton>(page.hosting);
  // The banner's and the cards' round buttons come first; the tiles of the two feature
  // rows last: two library tiles, then three reader-help tiles.
  ASSERT_GE(buttons.size(), 5u);
  const auto last = buttons.back();
  const NSRect target = clip->convertFrom(last->bounds(), last.get());
  ASSERT_GT(target.minY(), clip->bounds().maxY()) << "out of sight at first";

  page.host.kit.window->makeFirstResponder(last->focusBridge());
  settle(0.1);
  const CGFloat during = clip->bounds().minY();
  settle(HomeView::focusScrollDuration);
  const NSRect tile = clip->convertFrom(last->bounds(), last.get());
  EXPECT_GT(during, 0) << "moving";
  EXPECT_LT(during, clip->bounds().minY()) << "not there at once: animated";
  const CGFloat documentEnd = clip->documentRect().maxY() - clip->bounds().height();
  EXPECT_TRUE(std::abs(clip->bounds().minY() - documentEnd) < 1 ||
              std::abs(clip->bounds().midY() - tile.midY()) < 60)
      << "the closing tile's section centred, as far as the document allows";
  EXPECT_LE(tile.maxY(), clip->bounds().maxY() + 1);

  clip->scrollTo({0, documentEnd});
  const auto first = buttons[buttons.size() - 4];
  page.host.kit.window->makeFirstResponder(first->focusBridge());
  settle(1.0);
  const NSRect firstTile = clip->convertFrom(first->bounds(), first.get());
  EXPECT_GE(firstTile.minY() + 1, clip->bounds().minY()) << "back in sight";
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(LibraryView, AShelfShowsItsTitleCountAndCardsOrTheEmptyView)
{
  struct Case {
    std::optional<std::string> group;
    int count;
    std::vector<std::string> shown;
    std::size_t cards;
  };
  const Case cases[] = {
      {std::nullopt, 7, {"My Library", "7 Titles"}, 7},
      {"Favorites", 1, {"Favorites", "1 Title"}, 1},
      {std::nullopt, 0, {}, 0},
  };
  for (const auto& c : cases) {
    Page page(true, {1100, 1400});
    BehaviorSubject<std::optional<LibraryView::BookList>> list{std::nullopt};
    if (c.count)
      list.onNext(books(c.count));
    page.show(std::make_shared<LibraryView>(page.host.model, page.userState, list, page.host.model, page.host.library,
                                            "Libris", c.group, true,
                                            std::vector<AdaptiveGridView::Columns>{{220, std::nullopt, 15}}));
    for (const auto& text : c.shown)
      EXPECT_TRUE(page.shows(text)) << text;
    const auto grids = viewsOf<AdaptiveGridView>(page.hosting);
    EXPECT_EQ(grids.size(), c.count ? 1u : 0u);
    if (c.count) {
      EXPECT_EQ(grids[0]->itemCount(), static_cast<std::size_t>(c.count));
      EXPECT_GT(grids[0]->rowHeight(), LibraryBookCardView::coverHeight) << "a row as high as a card";
      EXPECT_EQ(viewsOf<BookMenuButton>(page.hosting).size(), c.cards) << "cards for the rows in sight";
      EXPECT_TRUE(page.shows("Welcome to Libris!")) << "the banner over a shelf with books";
    } else {
      EXPECT_FALSE(page.shows("Welcome to Libris!"));
      EXPECT_FALSE(page.shows("0 Titles"));
      EXPECT_TRUE(page.shows("My Library")) << "the empty view's header";
    }
  }
}

TEST(LibraryView, ANewListAloneShowsOnThePage)
{
  Page page;
  page.show(std::make_shared<LibraryView>(page.host.model, page.userState, page.host.library->favoritesBooklist,
                                          page.host.model, page.host.library, "Libris", "Favorites", true,
                                          std::vector<AdaptiveGridView::Columns>{{220, std::nullopt, 15}}));
  EXPECT_FALSE(page.shows("1 Title"));
  page.host.library->favoritesBooklist.onNext(books(1));
  settle();
  EXPECT_TRUE(page.shows("1 Title")) << "a favourite added shows";
  page.host.library->favoritesBooklist.onNext(LibraryView::BookList{});
  settle();
  EXPECT_FALSE(page.shows("1 Title"));
}

struct Presenter : HelpAndOnboardingCoordinator {
  Presenter() : HelpAndOnboardingCoordinator(true, nullptr, nullptr, nullptr, nullptr, std::nullopt, nullptr, "") {}
  void dismissOnboardingAndFocusMenu() override { ++dismissals; }
  int dismissals = 0;
};

TEST(SideloadingOnboarding, FitsItsInstructionsAndHandsGetStartedToItsPresenter)
{
  registerLibraryPageScenes();
  const auto panel =
      instantiateControllerOrFail<SideloadingOnboardingViewController>(*make<NSStoryboard>("OnBoarding"));
  panel->loadViewIfNeeded();
  const NSSize size = panel->fitDescription();
  EXPECT_EQ(size.width, 480);
  const CGFloat instructions = panel->descriptionLabelHeightConstraint()->constant();
  EXPECT_GT(instructions, 40) << "several lines at 432 points";
  EXPECT_EQ(size.height, panel->innerView()->frame().height() + instructions);
  panel->view()->setFrameSize(size);
  EXPECT_EQ(panel->fitDescription(), size) << "a popup sized to it does not make it grow";
  EXPECT_EQ(panel->headerLabel()->stringValue(), "You've sideloaded an ePub");
  EXPECT_EQ(panel->headerLabel()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(panel->noteLabel()->stringValue(), "Some features may not be available");
  EXPECT_NE(panel->descriptionLabel()->stringValue(), "sideload_instruction_text") << "an English text";
  EXPECT_EQ(panel->closeButton()->title(), "Get Started!");
  EXPECT_EQ(panel->innerView()->cornerRadius(), 11);

  panel->closeButton()->takeAction();
  settle();
  auto presenter = std::make_shared<Presenter>();
  panel->helpAndOnboardingCoordinator = presenter;
  panel->closeButton()->takeAction();
  settle();
  EXPECT_EQ(presenter->dismissals, 1) << "once, and nothing without a presenter";

  // From the keyboard: Return on the focused button.
  KitWindow kit({480, 480});
  kit.add(panel->view());
  ASSERT_TRUE(kit.window->makeFirstResponder(panel->closeButton()));
  TestEvents::pressKey(*kit.window, 36);
  settle();
  EXPECT_EQ(presenter->dismissals, 2);
  presenter.reset();
  panel->closeButton()->takeAction();
  settle();
}

TEST(SidebarButtonView, ANewButtonStartsUnfocusedWithItsOwnEmptyImages)
{
  int actions = 0;
  for (const bool hovered : {false, true}) {
    SidebarButtonView one(hovered, SidebarButtons::help, [&](SidebarButtons) { ++actions; }, 22);
    SidebarButtonView two(hovered, SidebarButtons::help, [&](SidebarButtons) { ++actions; }, 22);
    EXPECT_FALSE(one.isButtonFocused);
    EXPECT_EQ(one.hovered, hovered);
    EXPECT_EQ(one.button, SidebarButtons::help);
    EXPECT_EQ(one.iconSize.baseValue(), 22);
    EXPECT_EQ(one.tintedImage->size(), (NSSize{0, 0}));
    EXPECT_NE(one.tintedImage, two.tintedImage) << "state of its own";
    EXPECT_NE(one.hoveredTintedImage, two.hoveredTintedImage);
    EXPECT_NE(one.tintedImage, one.hoveredTintedImage);
    one.hovered = !hovered;
    EXPECT_EQ(two.hovered, hovered);
  }
  EXPECT_EQ(actions, 0) << "made, nothing called";
}

} // namespace
