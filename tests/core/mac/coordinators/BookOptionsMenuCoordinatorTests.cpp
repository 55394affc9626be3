// The book options menu of the AppKit library: its rows by the book's kinds, download
// state, favourite and origin; placing, focus, closing and each command.
#include "core/mac/controllers/Home Redesign/Home/HomeSections.h"

#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/library/JQCategory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace HomeSections;
using Titles = std::vector<std::string>;

struct Closes : PopupsWillCloseProtocol {
  void popupWillClose() override { ++count; }
  int count = 0;
};

// A favourite is a book the service finds in its favourites collection.
DependencyValues withFavorites(std::shared_ptr<std::vector<std::string>> favorites)
{
  auto values = withLocations(helpPages());
  auto service = DependencyKey<LibraryServiceClient>::testValue();
  service.getCollections = [](JQCategoryKindEnum) -> Task<LibraryServiceClient::Categories> {
    co_return LibraryServiceClient::Categories{std::make_shared<JQCategory>()};
  };
  service.isBookInCategory = [favorites](std::string id, LibraryServiceClient::Category) -> Task<bool> {
    co_return std::find(favorites->begin(), favorites->end(), id) != favorites->end();
  };
  values.set(std::move(service));
  return values;
}

std::shared_ptr<BookViewModel> optionsBook(const std::string& id, std::optional<DownloadState> state,
                                           bool sideLoaded = false, bool eBook = true)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "Title of " + id;
  fields.kind = eBook ? "eBook" : "Online Resource";
  auto mock = std::make_shared<MockBook>(state && state->kind == DownloadState::Kind::bookOnDevice,
                                         std::make_shared<JQBookMetadata>(std::move(fields)));
  mock->_isSideLoaded = sideLoaded;
  auto model = std::make_shared<BookViewModel>(mock);
  model->downloadState() = state;
  return model;
}

struct Menu {
  Menu() : favoritesScope(withFavorites(favorites))
  {
    registerUIKitScenes();
    registerPopupScenes();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    button = host.kit.add(make<BasicButton>(NSRect{200, 400, 32, 32}));
    menu->configure(host.model, host.library);
  }
  void show(const std::shared_ptr<BookViewModel>& model, std::shared_ptr<NSView> source = nullptr)
  {
    menu->showMenu(model, source ? source : button, closes);
    settle();
  }
  std::shared_ptr<NSWindow> window() const { return menu->stackViewController().view()->window(); }
  bool isOpen() const
  {
    const auto w = window();
    return w && w->isVisible();
  }
  std::shared_ptr<ButtonWithImageSpace> row(const std::string& title) const
  {
    for (const auto& item : menu->stackViewController().itemVCs())
      if (const auto row = std::dynamic_pointer_cast<SingleButtonViewController>(item))
        if (row->theButton()->title() == title)
          return row->theButton();
    return nullptr;
  }
  void click(const std::string& title)
  {
    const auto button = row(title);
    ASSERT_TRUE(button) << title;
    button->performClick({});
    settle(0.5);
  }

  std::shared_ptr<std::vector<std::string>> favorites = std::make_shared<std::vector<std::string>>();
  Host host;
  DependencyScope favoritesScope;
  std::shared_ptr<BookOptionsMenuCoordinator> menu = std::make_shared<BookOptionsMenuCoordinator>();
  std::shared_ptr<Closes> closes = std::make_shared<Closes>();
  std::shared_ptr<BasicButton> button;
};

TEST(BookOptionsMenuCoordinator, TheRowsFollowTheBooksKindStateFavouriteAndOrigin)
{
  const auto downloading = [](float progress) { return std::optional(DownloadState::downloading(progress)); };
  const std::optional<DownloadState> cloud = DownloadState::bookInCloud();
  const std::optional<DownloadState> device = DownloadState::bookOnDevice();
  struct Case {
    const char* name;
    std::optional<DownloadState> state;
    bool sideLoaded;
    bool eBook;
    bool favorite;
    Titles rows;
  };
  const Case cases[] = {
      {"in the cloud", cloud, false, true, false,
       {"Download Book", "Book Details", "Add to Favorites", "View Accessibility Claims"}},
      {"no state yet", std::nullopt, false, true, false,
       {"Download Book", "Book Details", "Add to Favorites", "View Accessibility Claims"}},
      {"at 40 percent", downloading(0.4f), false, true, true,
       {"Cancel Download", "Book Details", "Remove from Favorites", "View Accessibility Claims"}},
      {"complete", downloading(1.0f), false, true, false,
       {"Open book", "Book Details", "Add to Favorites", "Check for Book Updates", "View Accessibility Claims",
        "Remove from Device"}},
      {"on the device", device, false, true, true,
       {"Open book", "Book Details", "Remove from Favorites", "Check for Book Updates", "View Accessibility Claims",
        "Remove from Device"}},
      {"side-loaded", device, true, true, false, {"Open book", "Book Details", "Add to Favorites", "Remove from Device"}},
      {"not an e-book in the cloud", cloud, false, false, false, {"Add to Favorites"}},
      {"not an e-book on the device", device, false, false, true, {"Remove from Favorites", "Remove from Device"}},
  };
  for (const auto& k : cases) {
    Menu m;
    const auto model = optionsBook("b1", k.state, k.sideLoaded, k.eBook);
    if (k.favorite)
      m.favorites->push_back("b1");
    m.show(model);
    EXPECT_EQ(m.menu->rowTitles(), k.rows) << k.name;
    EXPECT_EQ(model->isFavorite().value(), k.favorite) << k.name << ": as the service answered";
    ASSERT_TRUE(m.isOpen()) << k.name;
    EXPECT_EQ(m.window()->firstResponder(), m.row(k.rows.front())) << k.name << ": the first row has the focus";
    EXPECT_EQ(m.row(k.rows.front())->toolTip(), k.rows.front());
    for (const auto& title : k.rows) {
      const auto row = m.row(title);
      const NSRect inWindow = row->convertTo(row->bounds(), nullptr);
      const NSRect content = m.window()->contentView()->bounds();
      EXPECT_TRUE(inWindow.minY() >= content.minY() - 0.5 && inWindow.maxY() <= content.maxY() + 0.5 &&
                  inWindow.minX() >= content.minX() - 0.5 && inWindow.maxX() <= content.maxX() + 0.5)
          << k.name << ": " << title << " shows";
      EXPECT_GE(inWindow.width(), row->titleWidth()) << k.name << ": " << title << " has room for its title";
    }
  }
}

// Whether every row of the menu lies whole inside its window.
bool everyRowShows(const Menu& m)
{
  const auto content = m.window()->contentView();
  for (const auto& item : m.menu->stackViewController().itemVCs()) {
    const NSRect row = item->view()->convertTo(item->view()->bounds(), content.get());
    if (row.minY() < content->bounds().minY() - 0.5 || row.maxY() > content->bounds().maxY() + 0.5)
      return false;
  }
  return true;
}

TEST(BookOptionsMenuCoordinator, ADownloadCompletingWhileOpenRebuildsTheRowsAndGrowsOnlyForTheNewRows)
{
  Menu m;
  const auto model = optionsBook("b1", DownloadState::downloading(0.2f));
  m.show(model);
  ASSERT_TRUE(m.isOpen());
  EXPECT_TRUE(everyRowShows(m));
  const auto firstRow = m.row("Cancel Download");
  const NSSize before = m.window()->contentView()->frame().size;
  model->downloadState() = DownloadState::downloading(0.6f);
  settle();
  EXPECT_EQ(m.row("Cancel Download"), firstRow) << "progress alone keeps the rows";
  EXPECT_DOUBLE_EQ(m.window()->contentView()->frame().height(), before.height) << "and the height of the showing";
  model->downloadState() = DownloadState::bookOnDevice();
  settle();
  EXPECT_EQ(m.menu->rowTitles(), (Titles{"Open book", "Book Details", "Add to Favorites", "Check for Book Updates",
                                         "View Accessibility Claims", "Remove from Device"}));
  const NSSize after = m.window()->contentView()->frame().size;
  EXPECT_GT(after.height, before.height) << "two rows more";
  EXPECT_TRUE(everyRowShows(m)) << "no row is cut off";
  EXPECT_GE(after.width, before.width);
  EXPECT_EQ(m.menu->lastTitle(), "Open book");
}

TEST(BookOptionsMenuCoordinator, TheMenuOpensUnderTheButtonInsideItsWindowOrAtAFixedPointWithoutOne)
{
  Menu m;
  m.show(optionsBook("b1", DownloadState::bookInCloud()));
  ASSERT_TRUE(m.isOpen());
  const NSRect button = m.host.kit.window->convertToScreen(m.button->convertTo(m.button->bounds(), nullptr));
  const NSRect frame = m.window()->frame();
  EXPECT_EQ(frame.maxY(), button.minY() - 4) << "its top just under the button";
  EXPECT_TRUE(frame.minX() == button.minX() || frame.maxX() == button.maxX()) << "an edge on the button's";
  const NSRect library = m.host.kit.window->frame();
  EXPECT_EQ(library.intersection(frame), frame) << "inside the library's window";
  m.menu->closeMenu();
  settle();
  const auto loose = make<BasicButton>(NSRect{0, 0, 32, 32});
  m.show(optionsBook("b2", DownloadState::bookInCloud()), loose);
  ASSERT_TRUE(m.isOpen());
  EXPECT_NEAR(m.window()->frame().minX(), 500, 1);
}

TEST(BookOptionsMenuCoordinator, EscapeAClickElsewhereAndAnotherBooksMenuCloseIt)
{
  Menu m;
  m.show(optionsBook("b1", DownloadState::bookInCloud()));
  ASSERT_TRUE(m.isOpen());
  TestEvents::pressKey(*m.window(), NSKeyCode::escape);
  settle();
  EXPECT_FALSE(m.isOpen()) << "Escape";
  EXPECT_EQ(m.closes->count, 1) << "the card hears of it";

  m.show(optionsBook("b1", DownloadState::bookInCloud()));
  ASSERT_TRUE(m.isOpen());
  m.host.kit.window->makeKeyAndOrderFront({});
  settle();
  EXPECT_FALSE(m.isOpen()) << "the window stopped being key";

  m.show(optionsBook("b1", DownloadState::bookInCloud()));
  const auto first = m.menu->currentPopup();
  m.show(optionsBook("b2", DownloadState::bookOnDevice()));
  EXPECT_NE(m.menu->currentPopup(), first);
  EXPECT_TRUE(m.isOpen());
  EXPECT_EQ(m.menu->rowTitles().front(), "Open book") << "the second book's menu";
}

TEST(BookOptionsMenuCoordinator, RowsCloseTheMenuBeforeTheyAct)
{
  Menu m;
  const auto model = optionsBook("b1", DownloadState::bookInCloud());
  m.show(model);
  m.click("Add to Favorites");
  EXPECT_FALSE(m.isOpen());
  m.show(model);
  m.click("Book Details");
  EXPECT_FALSE(m.isOpen());
}

TEST(BookOptionsMenuCoordinator, WithTheCoordinatorGoneRowsOnlyClose)
{
  Menu m;
  const auto model = optionsBook("b1", DownloadState::bookInCloud());
  m.show(model);
  m.host.library.reset();
  m.click("Download Book");
  EXPECT_FALSE(m.isOpen());
  EXPECT_EQ(model->downloadState().value(), DownloadState::bookInCloud()) << "no download started";
}

TEST(BookOptionsMenuCoordinator, NoBookShowsNothingAndClosesNothing)
{
  Menu m;
  m.show(optionsBook("b1", DownloadState::bookInCloud()));
  ASSERT_TRUE(m.isOpen());
  m.menu->presentMenu(m.button, m.closes, nullptr);
  EXPECT_TRUE(m.isOpen());
}

} // namespace

namespace {

TEST(BookOptionsMenuCoordinator, AddingAFavouriteRefreshesTheFavouritesFiveSecondsLater)
{
  Menu m;
  int refreshes = 0;
  const auto watch = m.host.model->_refreshFavorites.asObservable().subscribe([&] { ++refreshes; });
  m.show(optionsBook("b1", DownloadState::bookInCloud()));
  m.click("Add to Favorites");
  EXPECT_FALSE(m.isOpen());
  settle(4.0);
  EXPECT_EQ(refreshes, 0);
  settle(1.0);
  EXPECT_EQ(refreshes, 1);
  watch.dispose();
}

} // namespace

namespace {

TEST(BookOptionsMenuCoordinator, TheKeyboardWalksTheRowsFromTheFirst)
{
  Menu m;
  m.show(optionsBook("b1", DownloadState::bookOnDevice()));
  ASSERT_TRUE(m.isOpen());
  const auto titles = m.menu->rowTitles();
  ASSERT_EQ(m.window()->firstResponder(), m.row(titles.front()));
  // The focused row's ring, drawn round its button, stands as far from the menu's left
  // edge as from its right.
  const auto sides = [&](const std::string& title) {
    const auto row = m.row(title);
    const NSRect inWindow = row->convertTo(row->bounds(), nullptr);
    const NSRect content = m.window()->contentView()->bounds();
    return std::pair{inWindow.minX() - content.minX(), content.maxX() - inWindow.maxX()};
  };
  const auto expectBalanced = [&](const std::string& title) {
    const auto [left, right] = sides(title);
    EXPECT_NEAR(left, right, 1) << title << "'s ring inside the menu";
    EXPECT_GT(left, 3) << title;
  };
  expectBalanced(titles.front());
  m.window()->recalculateKeyViewLoop();
  for (std::size_t i = 1; i < titles.size(); ++i) {
    m.window()->selectNextKeyView({});
    EXPECT_EQ(m.window()->firstResponder(), m.row(titles[i])) << titles[i];
    expectBalanced(titles[i]);
  }
  TestEvents::pressKey(*m.window(), NSKeyCode::escape);
  settle();
  EXPECT_FALSE(m.isOpen());
}

} // namespace
