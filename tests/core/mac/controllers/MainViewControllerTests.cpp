#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct MainWindow {
  MainWindow()
  {
    window = make<MyWindow>(NSRect{0, 0, 1024, 720});
    controller = make<MainViewController>(NSCoder{});
    window->setContentViewController(controller);
  }
  std::shared_ptr<LibraryCoordinator> attachLibrary()
  {
    auto library = std::make_shared<LibraryCoordinator>(controller, nullptr, nullptr, "", false, "", "", false, false,
                                                        "", "", false, false, "ocean");
    controller->libraryCoordinator = library;
    return library;
  }
  std::shared_ptr<MyWindow> window;
  std::shared_ptr<MainViewController> controller;
};

} // namespace

TEST(MainViewController, ConfiguresTheFirstWindowAndItsRotors)
{
  MainWindow main;
  EXPECT_EQ(main.controller->mainWindow.lock(), main.window);
  EXPECT_EQ(main.window->minSize(), (NSSize{850, 500}));
  EXPECT_TRUE(main.window->isMovableByWindowBackground());
  EXPECT_TRUE(main.window->autorecalculatesKeyViewLoop());
  EXPECT_FALSE(main.controller->rotorHandler->accessibilityCustomRotors().empty());
}

TEST(MainViewController, WithoutALibraryOnlyTheQuitItemsAnswer)
{
  MainWindow main;
  auto item = [](const std::string& action) { return std::make_shared<NSMenuItem>("item", action); };
  for (const char* action : {"find:", "bookDetailsWithSender:", "showAppKitLibrary:", "downloadOrOpenBookWithSender:"})
    EXPECT_EQ(main.controller->validateMenuItem(*item(action)), false) << action;
  EXPECT_EQ(main.controller->validateMenuItem(*item("quitApplication:")), true);
  EXPECT_EQ(main.controller->validateMenuItem(*item("toggleConfirmOnQuit:")), false) << "no window manager";
  EXPECT_TRUE(main.controller->perform("bookDetailsWithSender:", {})) << "answered, and nothing happens";
}

TEST(MainViewController, LibraryCommandsGoToTheLibraryCoordinator)
{
  MainWindow main;
  auto library = main.attachLibrary();
  const std::vector<std::pair<std::string, std::string>> commands = {
      {"find:", "searchLibrary"},
      {"findNext:", "searchLibrary"},
      {"downloadOrOpenBookWithSender:", "downloadOrOpenCurrentBook"},
      {"bookDetailsWithSender:", "showCurrentBookDetails"},
      {"bookAccessibilityClaimsWithSender:", "showCurrentBookAccessibilityClaims"},
      {"toggleFavoritesWithSender:", "toggleCurrentBookFavorite"},
      {"checkForBookUpdateWithSender:", "checkCurrentBookForUpdate"},
      {"removeDownloadWithSender:", "removeCurrentBookDownload"},
      {"showDeclarativeLibrary:", "showDeclarativeLibrary"},
      {"showAppKitLibrary:", "showAppKitLibrary"},
  };
  for (const auto& [selector, call] : commands) {
    ASSERT_TRUE(main.controller->perform(selector, {})) << selector;
    EXPECT_EQ(library->recordedCalls().back(), call) << selector;
  }

  NSMenuItem download("item", "downloadOrOpenBookWithSender:");
  EXPECT_EQ(main.controller->validateMenuItem(download), false);
  EXPECT_EQ(download.title(), "Download Book") << "no current book";
  EXPECT_TRUE(download.isHidden());
  NSMenuItem favorites("item", "toggleFavoritesWithSender:");
  EXPECT_EQ(main.controller->validateMenuItem(favorites), false);
  EXPECT_EQ(favorites.title(), "Add to Favorites");

  NSMenuItem appKit("Library Pages", "showAppKitLibrary:");
  EXPECT_EQ(main.controller->validateMenuItem(appKit), true);
  EXPECT_EQ(appKit.state(), NSControlStateValue::off) << "no pages placed yet";
  NSMenuItem update("Check for Book Update", "checkForBookUpdateWithSender:");
  EXPECT_EQ(main.controller->validateMenuItem(update), false);
  EXPECT_TRUE(update.isHidden()) << "no current book";
  EXPECT_EQ(main.controller->validateMenuItem(*std::make_shared<NSMenuItem>("Find", "find:")), true);
}

TEST(MainViewController, ShowCurrentViewControllerRemovesWhatIsShown)
{
  MainWindow main;
  auto screen = make<NSViewController>();
  screen->setView(make<NSView>(NSRect{0, 0, 10, 10}));
  main.controller->addChild(screen);
  main.controller->view()->addSubview(screen->view());
  main.controller->currentViewController = screen;
  main.controller->showCurrentViewController();
  EXPECT_TRUE(main.controller->view()->subviews().empty());
  EXPECT_TRUE(main.controller->children().empty());
  EXPECT_FALSE(main.controller->currentViewController.lock());
}
