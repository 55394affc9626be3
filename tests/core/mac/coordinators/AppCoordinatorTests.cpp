#include "core/mac/coordinators/AppCoordinator.h"

#include "core/mac/app/SoftwareUpdateWrangler.h"
#include "core/mac/configuration/MockAppConfiguration.h"
#include "core/mac/controllers/Auth/SSOLoginViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/AskwynServiceClient.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/logging/LogCapture.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The coordinator over a demo session, an edition whose own scheme is "lexishelf", a
// user service whose signed-in state the test sets, and a window manager that shows
// nothing yet.
class AppCoordinatorTest : public testing::Test {
protected:
  void SetUp() override
  {
    registerUIKitScenes();
    registerWindowManagerScenes();
    NSStoryboard::registerScene("Auth", "SSOLoginViewController", [] { return make<SSOLoginViewController>(NSCoder{}); });
    config->setUrlScheme("lexishelf");
    config->setBrand("Libris");
    framework.configure();
    LexivaneSession::configure(config, true);
  }

  std::shared_ptr<AppCoordinator> makeCoordinator()
  {
    return withDependencies(
        [this](DependencyValues& values) {
          UserServiceClient user;
          user.isSignedIn = [this] { return signedIn; };
          user.getEmail = [] { return std::string("robin@example.org"); };
          user.signOut = [this]() -> Task<> {
            signedIn = false;
            co_return;
          };
          user.signIn = [this](std::string, ProgressHandler) -> Task<> {
            userCalls.push_back("processJWT");
            co_return;
          };
          user.getBridgeSession = []() -> Task<JQBridgeSessionRecord> { co_return JQBridgeSessionRecord{}; };
          setUserService(values, user);
          setAskwynService(values, {.isAskwynEnabled = [](JQBrandKeyEnum) -> Task<bool> { co_return false; }});
          LocationsClient places;
          places.getMacAppCenterSoftwareUpgradeUrl = [this]() -> Task<LocationsClient::Address> { co_return primaryUpdateUrl; };
          places.getMacSoftwareUpgradeUrl = [this]() -> Task<LocationsClient::Address> { co_return fallbackUpdateUrl; };
          setLocations(values, places);
        },
        [this] {
          manager = make<WindowController>(make<NSWindow>(NSRect{0, 0, 800, 600}));
          return make<AppCoordinator>(manager, nullptr, "Libris", "Lexishelf", "1.0");
        });
  }

  DemoServiceFixture framework;
  std::shared_ptr<MockAppConfiguration> config = std::make_shared<MockAppConfiguration>();
  std::shared_ptr<WindowController> manager;
  bool signedIn = false;
  // What reached the user model: a token it redeemed, or a link whose flow ended in an alert.
  Calls userCalls;
  LocationsClient::Address primaryUpdateUrl;
  LocationsClient::Address fallbackUpdateUrl;
};

TEST_F(AppCoordinatorTest, StartingMakesTheSessionTheUserModelAndTheLaunchEvent)
{
  auto coordinator = makeCoordinator();
  ASSERT_NE(coordinator->session(), nullptr);
  ASSERT_NE(coordinator->userViewModel(), nullptr);
  EXPECT_EQ(coordinator->appConfig(), config);
  EXPECT_FALSE(config->getLxVersion().empty()) << "the framework's version is stored in the configuration";
  EXPECT_FALSE(coordinator->signedIn.value());

  const auto events = RecordingAnalyticsSDK::shared().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, "app_version");
  for (const char* key : {"name", "version", "build", "osVersion", "ifdefVersion"})
    EXPECT_TRUE(events.front().parameters.contains(key)) << key;
  EXPECT_TRUE(UserDefaults::standard().boolForKey("NSApplicationCrashOnExceptions"));
}

TEST_F(AppCoordinatorTest, ADataFolderThatCannotBeMadeEndsStartUpWithUnableToCreateSession)
{
  auto environment = framework.environment();
  std::filesystem::create_directories(framework.root());
  std::ofstream(framework.root() / "not-a-folder") << "a file where the data folder should be";
  environment.dataDirectory = (framework.root() / "not-a-folder").string();
  framework.configure(environment);
  LexivaneSession::configure(config, true);

  ModalScripts::pressButton("OK");
  std::optional<std::string> stop;
  try {
    makeCoordinator();
  } catch (const FatalErrorRaised& raised) {
    stop = raised.message;
  }
  // The alert says why, so that the person can mend it.
  const auto expected =
      "Unable to create session\n\nThe data folder " + (framework.root() / "not-a-folder").string() + " cannot be written.";
  EXPECT_EQ(stop, expected);
  ASSERT_EQ(ModalScripts::records().size(), 1u);
  EXPECT_EQ(ModalScripts::records().back().title, "Fatal Error");
  ASSERT_FALSE(ModalScripts::records().back().texts.empty());
  EXPECT_EQ(ModalScripts::records().back().texts.back(), expected);
}

TEST_F(AppCoordinatorTest, LinksGivenToTheApplication)
{
  struct Case {
    const char* what;
    std::string url;
    bool signedIn;
    std::optional<bool> signOutAnswer; // the sign-out question, when one is asked
    bool taken;
    Calls calls;
  };
  const std::vector<Case> cases = {
      {"a token on the edition's callback signs in", "lexishelf://signin?access_token=abc", false, {}, true,
       {"processJWT"}},
      {"the scheme is compared without case", "LexiShelf://signin?access_token=abc", false, {}, true, {"processJWT"}},
      {"a token on another scheme is no sign-in", "https://example.org/?access_token=abc", false, {}, true,
       {"processSignInLink"}},
      {"a token of a book link is no sign-in", "zpx://book/978-1?access_token=abc", false, {}, true,
       {"processSignInLink"}},
      {"signed in, the user keeps the account", "lexishelf://signin?access_token=abc", true, false, false, {}},
      {"signed in, the user signs out first", "lexishelf://signin?access_token=abc", true, true, true,
       {"processJWT"}},
      {"the edition's scheme becomes a book link", "lexishelf://book/978-1", false, {}, true, {"processSignInLink"}},
      {"a book link", "zpx://book/978-1", false, {}, true, {"processSignInLink"}},
      {"a link the framework cannot read", "zpx://nowhere/at/all", false, {}, false, {}},
      {"another program's scheme", "other://book/978-1", false, {}, false, {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    signedIn = test.signedIn;
    auto coordinator = makeCoordinator();
    if (test.signOutAnswer)
      ModalScripts::pressButton(*test.signOutAnswer ? "Sign Out" : "Cancel");
    const auto url = URL::parse(test.url);
    ASSERT_TRUE(url);
    EXPECT_EQ(coordinator->handleZPXLink(*url), test.taken);
    VirtualScheduler::current().advance(5); // the link screen's busy indicator never idles
    if (coordinator->userViewModel()->alert.value())
      userCalls.push_back("processSignInLink");
    EXPECT_EQ(userCalls, test.calls);
    userCalls.clear();
    EXPECT_EQ(signedIn, test.signedIn && !test.signOutAnswer.value_or(true)) << "signed out only when agreed";
  }
}

TEST(AppCoordinatorLinkText, OnlyTheEditionsSchemeIsReadAsZpx)
{
  const std::pair<const char*, const char*> cases[] = {
      {"lexishelf://book/978-1", "zpx://book/978-1"},
      {"LexiShelf://book/978-1", "zpx://book/978-1"},
      // The scheme's word elsewhere in the link is part of an id, a search or a location.
      {"lexishelf://library/search?q=lexishelf%20guide", "zpx://library/search?q=lexishelf%20guide"},
      {"lexishelf://book/lexishelf-1?cfi=epubcfi(/6/4%5Blexishelf%5D!/4:0)",
       "zpx://book/lexishelf-1?cfi=epubcfi(/6/4%5Blexishelf%5D!/4:0)"},
      {"zpx://book/lexishelf", "zpx://book/lexishelf"},
      {"https://lexishelf.example/book/1", "https://lexishelf.example/book/1"},
      {"lexishelfx://book/1", "lexishelfx://book/1"},
  };
  for (const auto& [given, read] : cases) {
    const auto url = URL::parse(given);
    ASSERT_TRUE(url) << given;
    EXPECT_EQ(AppCoordinator::frameworkLinkText(*url, "lexishelf"), read) << given;
  }
  EXPECT_EQ(AppCoordinator::frameworkLinkText(*URL::parse("lexishelf://book/1"), ""), "lexishelf://book/1");
}

TEST_F(AppCoordinatorTest, NoTokenReachesTheLog)
{
  auto coordinator = makeCoordinator();
  LogCapture log;
  coordinator->handleZPXLink(*URL::parse("lexishelf://signin?access_token=SECRET1"));
  coordinator->handleZPXLink(*URL::parse("zpx://sso?account=robin&token=SECRET2"));
  ASSERT_FALSE(log.lines().empty());
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find("SECRET1"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("SECRET2"), std::string::npos) << line.message;
  }
}

TEST_F(AppCoordinatorTest, TheSoftwareUpdateLocationIsThePrimaryOneElseTheFallback)
{
  struct Case {
    LocationsClient::Address primary;
    LocationsClient::Address fallback;
    bool setUp;
  };
  const std::vector<Case> cases = {{"https://example.org/primary.xml", "https://example.org/fallback.xml", true},
                                   {"", "https://example.org/fallback.xml", true},
                                   {std::nullopt, "", true},
                                   {std::nullopt, std::nullopt, false}};
  for (const auto& test : cases) {
    primaryUpdateUrl = test.primary;
    fallbackUpdateUrl = test.fallback;
    auto coordinator = makeCoordinator();
    manager.reset(); // no screens: only the update controller is looked at
    coordinator->bindViewModel();
    VirtualScheduler::current().runUntilIdle();
    EXPECT_EQ(coordinator->softwareUpdateWrangler()->updaterController() != nullptr, test.setUp)
        << test.primary.value_or("none") << " / " << test.fallback.value_or("none");
  }
}

// A damaged settings file whose copy cannot be made (its name would be too long) turns
// saving off: that is told before the sign-in screen starts, whose page would otherwise
// come up over the alert and take the keyboard from it.
TEST_F(AppCoordinatorTest, SettingsThatCannotBeSavedAreToldBeforeTheSignInStarts)
{
  const auto folder = framework.root() / "settings-off";
  std::filesystem::create_directories(folder);
  const auto file = folder / (std::string(240, 's') + ".json");
  std::ofstream(file) << "{\"damaged\": ";
  UserDefaults::loadStandardFromFileForTesting(file.string());
  ASSERT_TRUE(UserDefaults::standard().isSavingOff());
  auto coordinator = makeCoordinator();
  manager.reset(); // no screens: the coordinator's own log says when the sign-in starts
  LogCapture log;
  const auto signInShown = [&log] {
    return std::ranges::any_of(log.lines(),
                               [](const auto& line) { return line.message.find("showSignIn") != std::string::npos; });
  };
  std::optional<bool> shownBeforeTheAlert;
  ModalScripts::push([&](NSWindow&) {
    shownBeforeTheAlert = signInShown();
    NSModalSession::stopModal(NSModalResponseOK);
  });
  try {
    coordinator->bindViewModel();
    VirtualScheduler::current().runUntilIdle();
  } catch (const FatalErrorRaised& raised) {
    FAIL() << raised.message;
  }
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "the settings alert, once";
  EXPECT_EQ(shownBeforeTheAlert, false) << "the alert comes before the sign-in screen";
  EXPECT_TRUE(signInShown()) << "the sign-in screen comes once the alert is answered";
}

TEST_F(AppCoordinatorTest, TheDefaultReaderQuestionIsAskedOnceAndNotWhenAlreadyTheDefault)
{
  auto& registry = FakeDefaultApplicationRegistry::shared();
  registry.registered = "org.lexishelf.reader.desktop";
  const std::string epub = "org.idpf.epub-container";
  auto coordinator = makeCoordinator();

  registry.viewers[epub] = "ORG.lexishelf.reader.desktop";
  coordinator->promptForDefaultEPUBReader();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(ModalScripts::records().empty()) << "already the default viewer, compared without case";
  EXPECT_FALSE(UserDefaults::standard().object("DefaultEPUBPromptShown"));

  registry.viewers[epub] = "other.desktop";
  ModalScripts::pressButton("No Thanks");
  coordinator->promptForDefaultEPUBReader();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(ModalScripts::records().size(), 1u);
  EXPECT_TRUE(UserDefaults::standard().boolForKey("DefaultEPUBPromptShown"));
  EXPECT_TRUE(registry.setCalls.empty()) << "declined";

  coordinator->promptForDefaultEPUBReader();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "asked once";
}

TEST_F(AppCoordinatorTest, MakingTheApplicationTheDefaultReader)
{
  auto& registry = FakeDefaultApplicationRegistry::shared();
  registry.registered = "org.lexishelf.reader.desktop";
  auto coordinator = makeCoordinator();
  ModalScripts::pressButton("Make Default");
  coordinator->promptForDefaultEPUBReader();
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(registry.setCalls.size(), 1u);
  EXPECT_EQ(registry.setCalls.front().second, "org.lexishelf.reader.desktop");
  EXPECT_TRUE(UserDefaults::standard().boolForKey("DefaultEPUBPromptShown"));
}

} // namespace
