#include "ColorTestSupport.h"
#include "ui/GalleryCapture.h"
#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace book_list_view_controller_tests {

namespace {

DependencyValues helpPages()
{
  auto values = DependencyValues::current();
  LocationsClient client;
  const auto answering = [](const char* address) {
    return [address]() -> Task<LocationsClient::Address> { co_return std::string(address); };
  };
  client.getLibrarySupportUrl = answering("https://help.example.org/library");
  client.getFavoritesSupportUrl = answering("https://help.example.org/faq");
  client.getStoreMainUrl = answering("https://store.example.org/");
  values.set(client);
  return values;
}

LibraryCoordinator::BookList books(int count)
{
  LibraryCoordinator::BookList list;
  for (int i = 0; i < count; ++i)
    list.push_back(bookViewModelOf("b" + std::to_string(i)));
  return list;
}

void settle(double seconds = 0) { VirtualScheduler::current().advance(seconds); }

struct Page {
  explicit Page(std::optional<std::string> groupName = std::nullopt, bool withUserState = true)
      : kit({1000, 800}), scope(helpPages())
  {
    registerLibraryPageScenes();
    TestURLOpener::shared().reset();
    if (!withUserState)
      userState.reset();
    page = make<BookListViewController>(NSCoder{});
    page->loadViewIfNeeded();
    page->view()->setFrame({0, 0, 1000, 800});
    kit.add(page->view());
    page->setUpHeader(groupName, library, userState, menu);
  }
  void deliver(std::optional<LibraryCoordinator::BookList> list)
  {
    auto& subject = page->groupName() ? library->favoritesBooklist : library->unfilteredBooklist;
    subject.onNext(std::move(list));
    settle();
  }
  std::vector<std::string> opened() const
  {
    std::vector<std::string> urls;
    for (const auto& url : TestURLOpener::shared().openedURLs())
      urls.push_back(url.absoluteString());
    return urls;
  }

  KitWindow kit;
  DependencyScope scope;
  std::shared_ptr<LibraryCoordinator> library = std::make_shared<LibraryCoordinator>(
      nullptr, nullptr, nullptr, "", false, "", "", true, false, "", "", false, false, "ocean");
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<BookOptionsMenuCoordinator> menu = std::make_shared<BookOptionsMenuCoordinator>();
  std::shared_ptr<BookListViewController> page;
};

} // namespace

TEST(BookListViewController, TheListDecidesBetweenGridAndEmptyScreen)
{
  Page shelf;
  const auto& page = *shelf.page;
  EXPECT_EQ(page.headerLabel()->stringValue(), "My Library");
  EXPECT_EQ(page.currentSubViewController(), page.nullLibraryViewController()) << "no list yet is an empty list";
  EXPECT_TRUE(page.descriptionLabel()->isHidden());
  EXPECT_EQ(page.innerContentViewTopConstraint()->constant(), 16);
  EXPECT_EQ(page.innerContentViewHeightConstraint()->constant(), 520);

  struct Step {
    std::optional<int> count;
    const char* text;
  };
  const Step steps[] = {{1, "1 Title"}, {27, "27 Titles"}, {0, nullptr}, {std::nullopt, nullptr}, {3, "3 Titles"}};
  for (const auto& step : steps) {
    shelf.deliver(step.count ? std::optional(books(*step.count)) : std::nullopt);
    if (!step.text) {
      EXPECT_EQ(page.currentSubViewController(), page.nullLibraryViewController());
      EXPECT_TRUE(page.descriptionLabel()->isHidden());
      EXPECT_FALSE(page.innerScrollView());
      EXPECT_TRUE(page.onboardingView()->isHidden()) << "no banner over an empty shelf";
      continue;
    }
    EXPECT_EQ(page.descriptionLabel()->stringValue(), step.text);
    EXPECT_FALSE(page.descriptionLabel()->isHidden());
    ASSERT_TRUE(page.appkitLibraryVC());
    EXPECT_EQ(page.currentSubViewController(), page.appkitLibraryVC());
    EXPECT_EQ(page.innerContentViewTopConstraint()->constant(), 45);
    EXPECT_EQ(page.innerScrollView(), page.appkitLibraryVC()->cardsScrollView());
  }
  EXPECT_EQ(page.appkitLibraryVC()->cardsCollectionView()->accessibilityLabel(), "My Books (3)");
}

TEST(BookListViewController, TheEmptyScreenFocusesItsTopButtonASecondLaterAndOpensItsPages)
{
  for (bool myLibrary : {true, false}) {
    Page shelf(myLibrary ? std::nullopt : std::optional<std::string>("Favorites"));
    const auto screen = shelf.page->nullLibraryViewController();
    ASSERT_TRUE(screen);
    settle(0.9);
    EXPECT_NE(shelf.kit.window->firstResponder(), screen->topButton());
    settle(0.2);
    EXPECT_EQ(shelf.kit.window->firstResponder(), screen->topButton());
    screen->topButton()->firePressed();
    EXPECT_EQ(screen->bottomButton()->isHidden(), !myLibrary) << "the store is offered on My Library only";
    if (myLibrary)
      screen->bottomButton()->firePressed();
    settle();
    if (myLibrary) {
      EXPECT_EQ(shelf.opened(),
                (std::vector<std::string>{"https://help.example.org/library", "https://store.example.org/"}));
    } else {
      EXPECT_EQ(shelf.opened(), std::vector<std::string>{"https://help.example.org/faq"});
    }
  }
}

TEST(BookListViewController, TheBannerFollowsTheClosedFlags)
{
  struct Case {
    const char* name;
    bool favorites;
    bool libraryClosed;
    bool favoritesClosed;
    bool shown;
  };
  const Case cases[] = {
      {"My Library, nothing closed", false, false, false, true},
      {"My Library, its banner closed", false, true, false, false},
      {"My Library, the Favorites banner closed", false, false, true, false},
      {"Favorites, the My Library banner closed", true, true, false, true},
      {"Favorites, its banner closed", true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page shelf(c.favorites ? std::optional<std::string>("Favorites") : std::nullopt);
    shelf.userState->hasUserSeen11_0_LibraryOnBoarding = c.libraryClosed;
    shelf.userState->hasUserSeen11_0_FavoritesOnBoarding = c.favoritesClosed;
    shelf.deliver(books(2));
    const auto& page = *shelf.page;
    EXPECT_EQ(!page.onboardingView()->isHidden(), c.shown);
    // The header sits below the banner, which measures itself.
    EXPECT_EQ(page.headerLabelTopConstraint()->constant(),
              c.shown ? page.onBoardingVC()->calculatedHeight().value() + 36 : 24);
  }
}

TEST(BookListViewController, ClosingTheBannerIsRememberedAndTheHeaderSlidesUp)
{
  Page shelf(std::optional<std::string>("Favorites"));
  shelf.deliver(books(2));
  auto& page = *shelf.page;
  const auto banner = page.onBoardingVC();
  ASSERT_TRUE(banner);
  banner->calculatedHeight().onNext(180);
  EXPECT_EQ(page.onBoardingHeightConstraint()->constant(), 180);
  EXPECT_EQ(page.headerLabelTopConstraint()->constant(), 216);
  banner->closePressed().send();
  EXPECT_TRUE(shelf.userState->hasUserSeen11_0_FavoritesOnBoarding.value());
  EXPECT_TRUE(page.onboardingView()->isHidden());
  settle(0.6);
  EXPECT_EQ(page.headerLabelTopConstraint()->constant(), 24);
  banner->calculatedHeight().onNext(300);
  EXPECT_EQ(page.headerLabelTopConstraint()->constant(), 24) << "a hidden banner's height changes nothing";
}

TEST(BookListViewController, WithoutUserStateTheClosedBannerComesBackWithTheGrid)
{
  Page shelf(std::nullopt, /*withUserState=*/false);
  shelf.deliver(books(2));
  shelf.page->onBoardingVC()->closePressed().send();
  EXPECT_TRUE(shelf.page->onboardingView()->isHidden());
  shelf.deliver(books(0));
  shelf.deliver(books(2));
  EXPECT_FALSE(shelf.page->onboardingView()->isHidden()) << "decided again";
}

TEST(BookListViewController, TheFavoritesSelectionStepsBack)
{
  struct Case {
    bool favorites;
    std::optional<IndexPath> stored;
    std::optional<IndexPath> after;
  };
  const Case cases[] = {
      {true, IndexPath(3, 0), IndexPath(2, 0)},
      {true, IndexPath(0, 0), IndexPath(0, 0)},
      {true, std::nullopt, std::nullopt},
      {false, IndexPath(3, 0), IndexPath(3, 0)},
  };
  for (const auto& c : cases) {
    Page shelf(c.favorites ? std::optional<std::string>("Favorites") : std::nullopt);
    shelf.page->setSelectedIndexPath(c.stored);
    shelf.page->selectPreviousBook();
    EXPECT_EQ(shelf.page->selectedIndexPath(), c.after);
  }
}

TEST(BookListViewController, LeavingThePageForgetsTheSelectedBook)
{
  Page shelf;
  const auto book = bookViewModelOf("b1");
  shelf.library->selectBook(book, IndexPath(0, 0));
  shelf.page->viewDidDisappear();
  EXPECT_FALSE(shelf.library->selectedBookViewModel);
}

TEST(BookListViewController, WheelEventsOnTheEmptyScreenAreIgnored)
{
  Page shelf;
  shelf.page->view()->setFrame({0, 0, 1000, 300});
  shelf.page->view()->layoutSubtreeIfNeeded();
  const auto clip = shelf.page->clipView();
  ASSERT_GT(clip->documentRect().height(), clip->bounds().height()) << "room to scroll";
  const auto before = clip->bounds().origin;
  shelf.page->scrollWheel(NSEvent::scrollEvent({500, 200}, 0, shelf.kit.window, 0, -40, true, NSEventPhase::changed));
  EXPECT_EQ(clip->bounds().origin.y, before.y);
}

// With the page and its grid both at their ends, a wheel turned over a card has nowhere
// to go: it ends there instead of going round between the grid and the page for ever.
TEST(BookListViewController, AWheelPastBothEndsStopsThere)
{
  Page shelf;
  shelf.deliver(books(12));
  settle(3);
  shelf.page->view()->layoutSubtreeIfNeeded();
  const auto grid = shelf.page->appkitLibraryVC()->cardsCollectionView();
  const NSRect card = grid->item(IndexPath(0, 0))->view()->frame();
  const NSPoint over = grid->convertTo(NSPoint{card.midX(), card.midY()}, nullptr);
  for (int turn = 0; turn < 80; ++turn)
    shelf.kit.window->sendEvent(
        NSEvent::scrollEvent(over, 0, shelf.kit.window, 0, -120, true, NSEventPhase::changed));
  const auto page = shelf.page->clipView();
  EXPECT_GE(page->bounds().origin.y, page->documentRect().height() - page->bounds().height() - 1)
      << "the page at its end";
  const auto inner = shelf.page->innerScrollView()->contentView();
  EXPECT_GE(inner->bounds().origin.y, inner->documentRect().height() - inner->bounds().height() - 1)
      << "the grid at its end";
}

// My Library with twelve cards under the banner (the first focused, the second
// downloading, the third on the device), and both empty screens, in the light and the
// dark; the pictures are kept under the build folder.
TEST(BookListViewController, PicturesOfTwelveCardsAndTheEmptyShelvesInTheLightAndTheDark)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  for (const auto& [name, appearance] :
       {std::pair{"light", NSAppearance::Name::aqua}, std::pair{"dark", NSAppearance::Name::darkAqua}}) {
    SCOPED_TRACE(name);
    useAppearance(appearance);
    {
      Page shelf;
      auto list = books(12);
      list[2] = bookViewModelOf("b2", true);
      shelf.deliver(list);
      settle(3); // the grid has faded in
      list[1]->downloadState() = DownloadState::downloading(0.4f);
      settle(0.5);
      const auto grid = shelf.page->appkitLibraryVC()->cardsCollectionView();
      const auto focused = std::dynamic_pointer_cast<BookCardViewItem>(grid->item(IndexPath(0, 0)));
      ASSERT_TRUE(focused);
      focused->showFocus(true);
      const auto picture = settledCapture(*shelf.kit.window);
      picture.savePNG(galleryPath(std::string("shelf-twelve-cards-") + name + ".png").c_str());
      // A point of a view, read from the picture (whose origin is its top left).
      const auto at = [&](const NSView& view, NSPoint point) {
        const NSPoint inWindow = view.convertTo(point, nullptr);
        return picture.pixel(int(inWindow.x), int(shelf.kit.content->bounds().height() - inWindow.y));
      };
      const auto count = shelf.page->descriptionLabel();
      EXPECT_TRUE(near(at(*count, {count->bounds().maxX() + 100, count->bounds().midY()}),
                       paletteTOCBackground()->cgColor()))
          << "the page";
      const auto card = focused->theView();
      EXPECT_TRUE(near(at(*card, {1, card->bounds().midY()}), paletteLinkText()->cgColor())) << "the focus border";
      // The chip: its fill, and its black name readable on it.
      std::shared_ptr<NSView> chip;
      for (const auto& view : focused->resourceKindView()->subviews().front()->subviews())
        if (!view->isHidden())
          chip = view;
      ASSERT_TRUE(chip);
      const CGColor fill = at(*chip, {4, chip->bounds().midY()});
      EXPECT_TRUE(near(fill, paletteThemeColor1A()->cgColor())) << "the chip's fill";
      double darkest = 1;
      for (CGFloat x = 0; x < chip->bounds().width(); ++x) {
        const CGColor seen = at(*chip, {x, chip->bounds().midY()});
        darkest = std::min(darkest, (seen.red + seen.green + seen.blue) / 3);
      }
      EXPECT_LT(darkest, (fill.red + fill.green + fill.blue) / 3 - 0.4) << "the chip's name stands out";
    }
    for (const bool favorites : {false, true}) {
      Page shelf(favorites ? std::optional<std::string>("Favorites") : std::nullopt);
      shelf.deliver(LibraryCoordinator::BookList{});
      settle(2);
      const auto picture = settledCapture(*shelf.kit.window);
      picture.savePNG(galleryPath(std::string(favorites ? "shelf-empty-favorites-" : "shelf-empty-my-library-") +
                                  name + ".png")
                          .c_str());
      EXPECT_TRUE(near(picture.pixel(picture.width() / 2, picture.height() - 100), paletteTOCBackground()->cgColor()));
    }
  }
  useAppearance(NSAppearance::Name::aqua);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

}  // namespace book_list_view_controller_tests
