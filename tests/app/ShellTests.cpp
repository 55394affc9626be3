// The application from its start to its end, as a person meets it: the launch screen,
// sign-in or the library a second later, the account changing under it, and every way
// out of it.
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"
#include "support/lexivane/AwaitTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Shell {
  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};

  static std::shared_ptr<WindowController> manager() { return WindowController::shared(); }
  static std::shared_ptr<NSWindow> mainWindow() { return NSApp->windows().empty() ? nullptr : NSApp->windows().front(); }
  static std::shared_ptr<UserViewModel> user() { return manager()->appCoordinator()->userViewModel(); }
  static std::string signOutTitle() { return AppDelegate::shared()->signOutUser.lock()->title(); }
  static bool showsLaunchScreen()
  {
    const auto content = mainWindow()->contentViewController();
    for (const auto& child : content->children())
      if (std::dynamic_pointer_cast<LaunchViewController>(child))
        return true;
    return false;
  }
  bool dirtyExitFlag() const { return UserDefaults(harness.settingsFile()).boolForKey("AppDirtyExit"); }

  // A run that signs the demo account in and quits, so that the next one starts signed in.
  void signInAndQuit()
  {
    harness.launch();
    // The library follows the account, with timers of its own: the clock moves only a little.
    (void)spawn([](std::string token) { return LexivaneUserService().signIn(token, nullptr); },
                harness.framework().tokens().issueSignInToken("robin"));
    VirtualScheduler::current().advance(1.0);
    ASSERT_TRUE(manager()->appCoordinator()->userViewModel()->signedIn.value());
    manager()->handleApplicationClose(false);
  }
};

TEST(Shell, StartShowsTheLaunchScreenAndOneSecondLaterTheSignInScreen)
{
  Shell shell;
  ASSERT_EQ(shell.harness.launch(), 0);
  ASSERT_EQ(NSApp->windows().size(), 1u);
  const auto window = Shell::mainWindow();
  EXPECT_EQ(window->title(), "Lexishelf");
  EXPECT_EQ(window->frame().size.width, 400);
  EXPECT_EQ(window->frame().size.height, 300);
  EXPECT_TRUE(Shell::showsLaunchScreen());
  EXPECT_TRUE(shell.dirtyExitFlag()) << "a run is going on";

  VirtualScheduler::current().advance(0.99);
  EXPECT_TRUE(Shell::showsLaunchScreen()) << "nothing changes before a second";
  VirtualScheduler::current().advance(0.02);
  EXPECT_FALSE(Shell::showsLaunchScreen());
  EXPECT_FALSE(Shell::manager()->appCoordinator()->signedIn.value());
  EXPECT_EQ(Shell::signOutTitle(), "Sign Out:  ...");
}

TEST(Shell, ASignedInAccountGetsTheLibrary)
{
  Shell shell;
  shell.signInAndQuit();
  ASSERT_EQ(shell.harness.state(), ApplicationHarness::RunState::quit);
  EXPECT_FALSE(shell.dirtyExitFlag()) << "the quit was clean";

  shell.harness.launch();
  VirtualScheduler::current().advance(1.0);
  EXPECT_TRUE(Shell::manager()->appCoordinator()->signedIn.value());
  EXPECT_EQ(Shell::mainWindow()->title(), "Home");
  EXPECT_EQ(Shell::signOutTitle(), "Sign Out: robin@example.org ...");
  const auto content = Shell::mainWindow()->contentViewController();
  ASSERT_FALSE(content->children().empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<TopViewController>(content->children().back()))
      << "the library's pages took the loading screen's place";
}

TEST(Shell, TheAccountSigningInAndOutSwitchesTheMainWindow)
{
  Shell shell;
  shell.harness.launch();
  VirtualScheduler::current().advance(1.0);
  const auto user = Shell::user();

  user->signedIn = true;
  EXPECT_EQ(Shell::mainWindow()->title(), "Home");
  EXPECT_TRUE(shell.dirtyExitFlag());

  user->signedIn = false;
  EXPECT_FALSE(UserDefaults::standard().boolForKey("AppDirtyExit")) << "a clean sign-out";
  EXPECT_EQ(Shell::mainWindow()->title(), "");
  EXPECT_EQ(Shell::signOutTitle(), "Sign Out:  ...");
  EXPECT_FALSE(Shell::manager()->appCoordinator()->signedIn.value());
}

TEST(Shell, TheAccountsQuitRequestQuitsWithoutAsking)
{
  Shell shell;
  shell.harness.launch();
  VirtualScheduler::current().advance(1.0);
  Shell::user()->signedIn = true;
  ASSERT_TRUE(Shell::manager()->confirmOnApplicationClose);
  Shell::user()->onUserDidRequestQuitApp();
  EXPECT_TRUE(ModalScripts::records().empty()) << "the account's alert already asked";
  EXPECT_EQ(shell.harness.state(), ApplicationHarness::RunState::quit);
  EXPECT_FALSE(shell.dirtyExitFlag());
}

// The update notice (an alert of the kit) keeps the application from ending while it
// waits: Quit is disabled under it, and Ctrl+Q there neither asks nor takes the library
// down. Once the notice is answered, Quit asks and quits.
TEST(Shell, QuitIsDisabledUnderAnAlertThatKeepsTheApplicationAndWorksOnceItIsAnswered)
{
  Shell shell;
  shell.harness.launch();
  (void)spawn([](std::string token) { return LexivaneUserService().signIn(token, nullptr); },
              shell.harness.framework().tokens().issueSignInToken("robin"));
  VirtualScheduler::current().advance(1.0);
  ASSERT_TRUE(Shell::manager()->libraryCoordinator);
  const auto quit = AppDelegate::shared()->quitProduct.lock();
  ASSERT_TRUE(quit);
  auto enabledQuit = [&quit] {
    quit->menu()->update();
    return quit->isEnabled();
  };
  constexpr std::uint16_t keyQ = 12;

  const auto notice = std::make_shared<NSAlert>();
  notice->setMessageText("Version 2.0 is available");
  notice->addButton("OK");
  bool enabledUnderTheNotice = true;
  ModalScripts::push([&](NSWindow& window) {
    enabledUnderTheNotice = enabledQuit();
    TestEvents::keyDown(window, keyQ, NSEventModifierFlags::command, false, "q");
    TestEvents::pressKey(window, NSKeyCode::returnKey);
  });
  DispatchQueue::main().async([notice] { notice->runModal(); });
  VirtualScheduler::current().advance(1.0);
  ASSERT_FALSE(ModalScripts::records().empty());
  EXPECT_EQ(ModalScripts::records().back().title, "Version 2.0 is available") << "nothing asked over the notice";
  EXPECT_FALSE(enabledUnderTheNotice);
  EXPECT_EQ(shell.harness.state(), ApplicationHarness::RunState::running);
  EXPECT_TRUE(Shell::manager()->libraryCoordinator) << "the library is still there";
  EXPECT_EQ(Shell::mainWindow()->title(), "My Library");

  EXPECT_TRUE(enabledQuit());
  ModalScripts::pressButton("Yes"); // the quit question
  TestEvents::keyDown(*Shell::mainWindow(), keyQ, NSEventModifierFlags::command, false, "q");
  EXPECT_EQ(shell.harness.state(), ApplicationHarness::RunState::quit);
}

TEST(Shell, TheDefaultReaderQuestionComesTenSecondsAfterTheLibraryAndTheMoveOfferAsksNothing)
{
  Shell shell;
  shell.harness.launch();
  auto& registry = FakeDefaultApplicationRegistry::shared();
  registry.registered = "org.lexishelf.reader.desktop";
  VirtualScheduler::current().advance(1.0);
  Shell::user()->signedIn = true;

  VirtualScheduler::current().advance(9.9);
  EXPECT_TRUE(ModalScripts::records().empty());
  ModalScripts::pressButton("No Thanks");
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(ModalScripts::records().size(), 1u);
  VirtualScheduler::current().advance(60);
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "the move offer asks nothing";
  EXPECT_EQ(shell.harness.state(), ApplicationHarness::RunState::running);
}

} // namespace
