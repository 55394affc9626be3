#include "ApplicationRun.h"

#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/coordinators/AuthCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/make.h"
#include "platform/logging/LogCapture.h"
#include "platform/webkit/ASWebAuthenticationTestBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void startTheLibrary()
{
  auto manager = ApplicationRun::manager();
  auto coordinator = manager->appCoordinator();
  manager->startLibrary(coordinator->session(), coordinator->userViewModel(), coordinator->appConfig());
}

std::shared_ptr<MainViewController> mainViewController()
{
  return std::dynamic_pointer_cast<MainViewController>(ApplicationRun::mainWindow()->contentViewController());
}

long indexOf(const LogCapture& capture, const std::string& message)
{
  const auto lines = capture.lines();
  const auto found = std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.message == message; });
  return found == lines.end() ? -1 : long(found - lines.begin());
}

} // namespace

TEST(MainWindowContent, PreferencesStartAtTheirDefaultsAndFollowWhatTheMenuStored)
{
  ApplicationRun run;
  run.launch();
  auto manager = ApplicationRun::manager();
  startTheLibrary();
  EXPECT_TRUE(manager->confirmOnApplicationClose);
  EXPECT_FALSE(manager->openBooksInNewWindow);
  EXPECT_TRUE(manager->openFigureViewerInNewWindow);

  manager->toggleConfirmOnQuitSetting();
  manager->toggleOpenBooksInNewWindowSetting();
  manager->confirmOnApplicationClose = true; // what the store holds decides at the next start
  manager->openBooksInNewWindow = false;
  manager->onSignOut(false);
  startTheLibrary();
  EXPECT_FALSE(manager->confirmOnApplicationClose) << "a stored false is honoured";
  EXPECT_TRUE(manager->openBooksInNewWindow);
  EXPECT_TRUE(manager->openFigureViewerInNewWindow) << "an absent value is not read as false";
  EXPECT_FALSE(manager->readPreference("OpenFigureViewersInNewWindow", false));
  manager.reset();
  run.harness.quit();
}

TEST(MainWindowContent, SignOutTearsTheLibraryDownInOrderAndMarksACleanEnd)
{
  ApplicationRun run;
  for (const bool userInitiated : {true, false}) {
    run.launch();
    auto manager = ApplicationRun::manager();
    auto coordinator = manager->appCoordinator();
    manager->showSignIn(coordinator->session(), coordinator->appConfig(), coordinator->userViewModel());
    ApplicationRun::advance(0);
    startTheLibrary();
    auto library = manager->libraryCoordinator;
    ASSERT_TRUE(library);
    EXPECT_EQ(mainViewController()->libraryCoordinator.lock(), library);
    std::weak_ptr<NSWindow> reader;
    {
      auto window = make<MyWindow>(NSRect{0, 0, 300, 200});
      window->makeKeyAndOrderFront({});
      reader = window;
    }
    // The sign-in screen's browser sign-in is still open when the library comes.
    ASSERT_FALSE(ASWebAuthenticationTestBackend::calls().empty());
    ASSERT_EQ(ASWebAuthenticationTestBackend::calls().back().kind, ASWebAuthenticationTestBackend::Call::Kind::start);
    const auto calls = ASWebAuthenticationTestBackend::calls().size();
    LogCapture capture;

    manager->onSignOut(userInitiated);

    const std::string first = std::string("WindowManager::onSignOut(") + (userInitiated ? "true" : "false") + ")";
    const long start = indexOf(capture, first);
    const long closing = indexOf(capture, "WindowManager::closeAllButLibrary()");
    const long end = indexOf(capture, "onSignOut - cleanly");
    EXPECT_GE(start, 0);
    EXPECT_LT(start, closing);
    EXPECT_LT(closing, end);
    EXPECT_TRUE(reader.expired() || !reader.lock()->isVisible()) << "the reader closed";
    EXPECT_EQ(NSApp->windows().size(), 1u);
    EXPECT_FALSE(mainViewController()->windowController.lock());
    EXPECT_FALSE(manager->libraryCoordinator);
    EXPECT_EQ(library->recordedCalls().back(), "stop");
    EXPECT_FALSE(manager->authCoordinator);
    ASSERT_EQ(ASWebAuthenticationTestBackend::calls().size(), calls + 1);
    EXPECT_EQ(ASWebAuthenticationTestBackend::calls().back().kind, ASWebAuthenticationTestBackend::Call::Kind::cancel)
        << "the browser sign-in ended";
    EXPECT_EQ(ApplicationRun::mainWindow()->title(), "");
    EXPECT_FALSE(run.dirtyExitOnDisk());
    library.reset();
    manager.reset();
    coordinator.reset();
    run.harness.quit();
  }
}

TEST(MainWindowContent, TitlesCarryTheDevelopmentServerSuffixOnlyThere)
{
  struct Case {
    const char* loginServer;
    std::string home;
    std::string myLibrary;
  };
  const Case cases[] = {
      {"1", "Home - Development Server", "My Library - Development Server"},
      {"0", "Home", "My Library"},
  };
  const char* loginServer = "";
  ApplicationRun run([&loginServer] { UserDefaults::standard().set(DefaultsValue(std::string(loginServer)), "JQLoginServer"); });
  for (const auto& c : cases) {
    loginServer = c.loginServer;
    run.launch();
    startTheLibrary();
    auto window = ApplicationRun::mainWindow();
    EXPECT_EQ(window->title(), c.home);
    auto manager = ApplicationRun::manager();
    manager->setLibraryWindowTitle("My Library");
    EXPECT_EQ(window->title(), c.myLibrary);
    auto config = manager->appConfig;
    manager->appConfig = nullptr;
    manager->setLibraryWindowTitle("My Library");
    EXPECT_EQ(window->title(), "My Library") << "without a configuration";
    manager->appConfig = config;
    window.reset();
    manager.reset();
    run.harness.quit();
  }
}

TEST(MainWindowContent, FavouritesAndTheLibraryWindowNeedTheirObjects)
{
  ApplicationRun run;
  run.launch();
  auto manager = ApplicationRun::manager();
  manager->showFavorites(); // before the library: nothing
  startTheLibrary();
  manager->showFavorites();
  auto library = manager->libraryCoordinator->libraryViewModel.lock();
  ASSERT_TRUE(library);
  EXPECT_EQ(library->selectedTab.value(), Tab::favorites);
  manager->showLibraryWindow();
  EXPECT_TRUE(ApplicationRun::mainWindow()->isKeyWindow());
  library.reset();
  manager.reset();
  run.harness.quit();
}
