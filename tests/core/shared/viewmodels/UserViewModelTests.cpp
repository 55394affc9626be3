#include "core/shared/viewmodels/UserViewModel.h"

#include "core/mac/configuration/MockAppConfiguration.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/AskwynServiceClient.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/AlertButtonTooltips.h"
#include "core/shared/viewmodels/FlashcardsViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/LogCapture.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/webkit/ASWebAuthenticationTestBackend.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace user_view_model_tests {

namespace {

using Status = UserViewModel::Status;

void settle() { VirtualScheduler::current().runUntilIdle(); }

void setLiveClients(DependencyValues& values)
{
  setUserService(values, DependencyKey<UserServiceClient>::liveValue());
  setSession(values, DependencyKey<SessionClient>::liveValue());
  setNotificationCenter(values, DependencyKey<NotificationCenterClient>::liveValue());
  setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
  setAskwynService(values, DependencyKey<AskwynServiceClient>::liveValue());
  setLocations(values, DependencyKey<LocationsClient>::liveValue());
}

// The user view model over the framework's demo service, as the application makes it.
class UserViewModelTest : public testing::Test {
protected:
  void SetUp() override
  {
    session->applicationStartup();
    settle();
  }

  std::shared_ptr<UserViewModel> make(const std::function<void(DependencyValues&)>& change = {})
  {
    return withDependencies(
        [&](DependencyValues& values) {
          setLiveClients(values);
          if (change)
            change(values);
        },
        [] { return std::make_shared<UserViewModel>(); });
  }
  std::string token(const std::string& account) const { return framework.tokens().issueSignInToken(account); }
  std::shared_ptr<JQLink> ssoLink(const std::string& account, bool authorised) const
  {
    return session->createLink(framework.tokens().issueSSOLink(account, authorised));
  }
  static void signInDirectly(const std::string& token)
  {
    awaitTask(LexivaneUserService().signIn(token, nullptr));
    settle();
  }
  static std::string email() { return LexivaneUserService().email(); }
  static std::string title(const UserViewModel& user)
  {
    return user.alert.value() ? user.alert.value()->title.resolved() : std::string("(none)");
  }

  DemoServiceFixture framework;
  // The edition's own configuration, as the application configures the framework.
  std::shared_ptr<MockAppConfiguration> edition = [] {
    auto made = std::make_shared<MockAppConfiguration>();
    made->setUrlScheme("LexiShelf");
    LexivaneSession::configure(made, true);
    return made;
  }();
  std::shared_ptr<Session> session = framework.createSession();
};

TEST_F(UserViewModelTest, ATokenSignsInOnTheFrameworksEventAndStoresTheFirstVersionOnce)
{
  const auto user = make();
  EXPECT_FALSE(user->signedIn.value());
  EXPECT_EQ(user->status.value(), Status::idle);
  std::vector<Status> seen;
  auto watch = user->status.publisher().sink([&](Status value) { seen.push_back(value); });

  user->processJWT(token("robin"));
  settle();
  EXPECT_TRUE(user->signedIn.value());
  EXPECT_EQ(email(), "robin@example.org");
  EXPECT_EQ(seen, (std::vector<Status>{Status::idle, Status::signingIn, Status::idle}));
  EXPECT_FALSE(user->hasSignInTask());
  EXPECT_TRUE(user->hasExplore.value()) << "fetched at sign-in";
  const auto version = user->appVersionForUsersFirstSignIn();
  ASSERT_TRUE(version && !version->empty());

  const auto library = user->libraryViewModel_V2();
  awaitTask(user->signOut());
  settle();
  EXPECT_FALSE(user->signedIn.value());
  EXPECT_FALSE(user->hasExplore.value());
  EXPECT_NE(user->libraryViewModel_V2(), library) << "a fresh library model after sign-out";

  user->setAppVersionForUsersFirstSignIn("0.9");
  user->processJWT(token("sam"));
  settle();
  EXPECT_EQ(email(), "sam@example.org");
  EXPECT_EQ(user->appVersionForUsersFirstSignIn(), "0.9") << "written once";
}

TEST_F(UserViewModelTest, TheAccountsFlashcardStateIsLetGoAtSignOut)
{
  const auto user = make();
  EXPECT_FALSE(user->flashcardsViewModel) << "nothing makes one";
  user->processJWT(token("robin"));
  settle();
  auto flashcards = std::make_shared<FlashcardsViewModel>(nullptr, true, std::vector<JQFlashcardDeckRecord>{});
  const std::weak_ptr<FlashcardsViewModel> held = flashcards;
  user->flashcardsViewModel = std::move(flashcards);
  settle();
  EXPECT_TRUE(held.lock()) << "kept while signed in";
  awaitTask(user->signOut());
  settle();
  EXPECT_FALSE(user->signedIn.value());
  EXPECT_FALSE(user->flashcardsViewModel);
  EXPECT_TRUE(held.expired());
}

TEST_F(UserViewModelTest, EveryFailedSignInButACancellationShowsTheUnknownError)
{
  const auto used = token("robin");
  signInDirectly(used);
  awaitTask(LexivaneUserService().signOut());
  const auto expired = token("sam");
  VirtualScheduler::current().advance(11 * 60);

  struct Case {
    const char* name;
    std::string token;
    std::function<Task<>(std::string)> signIn; // none: the framework's
    bool alert;
  };
  const auto failing = [](auto error) { return [error](std::string) -> Task<> { throw error; co_return; }; };
  const std::vector<Case> cases = {
      {"unknown", std::string(32, 'a'), {}, true},
      {"used", used, {}, true},
      {"expired", expired, {}, true},
      {"not the framework's", "x", failing(std::runtime_error("socket closed")), true},
      {"cancelled", "x", failing(CancellationError()), false},
  };
  for (const auto& c : cases) {
    const auto user = make([&](DependencyValues& values) {
      if (c.signIn) {
        auto service = DependencyKey<UserServiceClient>::liveValue();
        service.signIn = [signIn = c.signIn](std::string token, ProgressHandler) { return signIn(token); };
        setUserService(values, service);
      }
    });
    user->processJWT(c.token);
    settle();
    EXPECT_FALSE(user->signedIn.value()) << c.name;
    EXPECT_EQ(user->status.value(), Status::idle) << c.name;
    EXPECT_EQ(title(*user), c.alert ? "Unable to Open Link" : "(none)") << c.name;
    if (c.alert) {
      EXPECT_EQ(user->alert.value()->message->raw(), "Unknown error") << c.name;
    }
  }
}

TEST_F(UserViewModelTest, ATokenOrLinkArrivingWhileASignInRunsIsLoggedAndDropped)
{
  const auto user = make();
  LogCapture capture;
  user->processJWT(token("robin"));
  user->processJWT(token("sam"));
  user->processSignInLink(ssoLink("sam", true));
  settle();
  EXPECT_EQ(email(), "robin@example.org");
  std::vector<std::string> skipped;
  for (const auto& line : capture.lines())
    if (line.message.starts_with("SignIn Task already running"))
      skipped.push_back(line.message);
  EXPECT_EQ(skipped, (std::vector<std::string>{"SignIn Task already running, skipping JWT processing",
                                               "SignIn Task already running, skipping link processing"}));
}

TEST_F(UserViewModelTest, LinksEndInASignInTheLibraryOrTheirAlert)
{
  struct Case {
    const char* name;
    std::string signedInAs;
    std::function<std::shared_ptr<JQLink>()> link;
    std::string alertTitle;
    bool hasMessage;
    std::string accountAfter;
    bool handedToLibrary;
  };
  const std::string malformed = "zpx://sso?account=sam&token=not-hex";
  const std::string refused = "zpx://sso?account=sam&token=" + std::string(32, 'b');
  const std::vector<Case> cases = {
      {"library link signed out", "", [&] { return session->createLink("zpx://library"); }, "Unable to Open Link", true, "",
       false},
      {"malformed token", "", [&] { return session->createLink(malformed); }, "This sign-in link is not valid.", false, "", false},
      {"refused token", "", [&] { return session->createLink(refused); }, "Unable to Open Link", true, "", false},
      {"pending token", "", [&] { return ssoLink("sam", false); }, "(none)", false, "sam@example.org", true},
      {"authorised token", "", [&] { return ssoLink("sam", true); }, "(none)", false, "sam@example.org", true},
      {"the account's own", "robin", [&] { return ssoLink("robin", true); }, "(none)", false, "robin@example.org", true},
      {"another account's", "robin", [&] { return ssoLink("sam", true); }, "Sign Out", true, "robin@example.org",
       false},
  };
  for (const auto& c : cases) {
    if (LexivaneUserService().isSignedIn())
      awaitTask(LexivaneUserService().signOut());
    if (!c.signedInAs.empty())
      signInDirectly(token(c.signedInAs));
    const auto user = make();
    const auto link = c.link();
    ASSERT_TRUE(link) << c.name;
    user->processSignInLink(link);
    settle();
    EXPECT_EQ(title(*user), c.alertTitle) << c.name;
    if (user->alert.value()) {
      EXPECT_EQ(user->alert.value()->message.has_value(), c.hasMessage) << c.name;
    }
    EXPECT_EQ(email(), c.accountAfter) << c.name;
    EXPECT_EQ(user->links.value() == link, c.handedToLibrary) << c.name;
    EXPECT_EQ(user->status.value(), Status::idle) << c.name;
  }
}

TEST_F(UserViewModelTest, TheSignOutConfirmationKeepsTheAccountOrSwitchesToExactlyItsLink)
{
  signInDirectly(token("robin"));
  const auto user = make();
  const auto first = ssoLink("sam", true);
  user->processSignInLink(first);
  settle();
  ASSERT_EQ(title(*user), "Sign Out");
  const auto confirmation = *user->alert.value();
  ASSERT_EQ(confirmation.buttons.size(), 2u);
  EXPECT_EQ(confirmation.buttons[0].label.raw(), "Sign Out");
  EXPECT_EQ(confirmation.buttons[0].role, AlertButtonRole::destructive);
  EXPECT_EQ(confirmation.buttons[1].label.raw(), "Cancel");
  EXPECT_EQ(confirmation.buttons[1].action, std::nullopt);

  awaitTask(user->handleAlertAction(confirmation.buttons[1].action));
  EXPECT_EQ(email(), "robin@example.org");
  EXPECT_TRUE(user->alert.value()) << "no answer leaves the alert";
  EXPECT_EQ(user->links.value(), nullptr) << "the link is dropped";

  user->processSignInLink(ssoLink("robin", true)); // another link meanwhile
  settle();
  awaitTask(user->handleAlertAction(confirmation.buttons[0].action));
  settle();
  EXPECT_EQ(email(), "sam@example.org");
  EXPECT_TRUE(user->signedIn.value());
  EXPECT_EQ(user->links.value(), first) << "exactly the link that asked";
  EXPECT_FALSE(user->alert.value());
}

TEST_F(UserViewModelTest, BrowserSignInFailuresRaiseTheirAlertsWithTextsAndTooltips)
{
  ASSERT_TRUE(framework.tokens().issueSignInToken("robin").size());
  const auto user = make();
  const auto cancelled = ASWebAuthenticationSessionError(ASWebAuthenticationSessionError::Code::canceledLogin);
  const auto other = ASWebAuthenticationSessionError(ASWebAuthenticationSessionError::Code::presentationContextInvalid,
                                                     "The page could not be shown");
  const auto brand = edition->brand();

  user->webAuthSessionCompleted(std::nullopt, cancelled);
  EXPECT_FALSE(user->alert.value()) << "the browser closed while nothing else went on";
  user->webAuthSessionCompleted(std::nullopt, other);
  ASSERT_TRUE(user->alert.value()) << "a page that could not be shown is told, idle too";
  EXPECT_EQ(user->alert.value()->title.resolved(), "Error");
  EXPECT_EQ(user->alert.value()->message->resolved(), "The page could not be shown");
  user->alert = std::nullopt;

  user->status = Status::unavailable; // the network came back before the status followed
  user->webAuthSessionCompleted(std::nullopt, cancelled);
  ASSERT_TRUE(user->alert.value());
  const auto quit = *user->alert.value();
  EXPECT_EQ(quit.title.resolved(), "Quit " + brand);
  EXPECT_EQ(quit.message->resolved(), "Are you sure you want to quit?");
  ASSERT_EQ(quit.buttons.size(), 2u);
  EXPECT_EQ(quit.buttons[0].label.resolved(), "Yes");
  EXPECT_EQ(quit.buttons[0].action, UserViewModel::AlertAction(UserViewModel::Quit{}));
  EXPECT_EQ(alertButtonTooltips()[quit.buttons[0].id], "Yes, quit");
  EXPECT_EQ(quit.buttons[1].label.resolved(), "No");
  EXPECT_EQ(quit.buttons[1].action, UserViewModel::AlertAction(UserViewModel::RetryWebAuth{}));
  EXPECT_EQ(alertButtonTooltips()[quit.buttons[1].id], "No, don't quit right now.");

  user->webAuthSessionCompleted(std::nullopt, other);
  const auto retry = *user->alert.value();
  EXPECT_EQ(retry.title.resolved(), "Error");
  EXPECT_EQ(retry.message->resolved(), "The page could not be shown");
  EXPECT_EQ(retry.buttons[0].label.resolved(), "Retry");
  EXPECT_EQ(alertButtonTooltips()[retry.buttons[0].id], "Sign into your account");
  EXPECT_EQ(retry.buttons[1].label.resolved(), "Close " + brand);
  EXPECT_EQ(retry.buttons[1].role, AlertButtonRole::destructive);
  EXPECT_EQ(retry.buttons[1].action, UserViewModel::AlertAction(UserViewModel::Quit{}));
  EXPECT_EQ(alertButtonTooltips()[retry.buttons[1].id], "Exit the application");

  int quits = 0;
  user->onUserDidRequestQuitApp = [&] { ++quits; };
  awaitTask(user->handleAlertAction(UserViewModel::Quit{}));
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(user->alert.value());
}

TEST_F(UserViewModelTest, TheLibraryModelTakesOverLinksAndFollowsTheExploreFlagUntilSignOut)
{
  const auto user = make();
  user->processJWT(token("robin"));
  settle();
  const auto early = session->createLink("zpx://library");
  user->links = early;
  const auto library = user->libraryViewModel_V2();
  EXPECT_EQ(library->links.value(), early) << "a link pending when the model is made";
  EXPECT_TRUE(library->hasExplore.value());
  settle();
  EXPECT_EQ(user->links.value(), nullptr) << "taken over, so cleared";

  const auto later = session->createLink("zpx://library/search?q=tides");
  user->links = later;
  settle();
  EXPECT_EQ(library->links.value(), later);
  EXPECT_EQ(user->links.value(), nullptr);
  withExpectedIssues(0, [&] {
    library->onLicenseUpdated();
    settle();
  });

  awaitTask(user->signOut());
  settle();
  const bool explore = library->hasExplore.value();
  user->links = early;
  user->hasExplore = !explore;
  EXPECT_EQ(library->links.value(), later) << "unbound at sign-out";
  EXPECT_EQ(library->hasExplore.value(), explore);
}

TEST_F(UserViewModelTest, TheBrowserSignInEndsInATokenAndRetryStartsItAfresh)
{
  const auto user = make();
  DemoSignInPage::queueAccount("robin");
  awaitTask(user->startWebAuthSession());
  settle();
  ASSERT_FALSE(ASWebAuthenticationTestBackend::calls().empty());
  const auto start = ASWebAuthenticationTestBackend::calls().front();
  EXPECT_EQ(start.kind, ASWebAuthenticationTestBackend::Call::Kind::start);
  EXPECT_EQ(start.callbackURLScheme, "lexishelf");
  EXPECT_TRUE(start.prefersEphemeralWebBrowserSession);
  EXPECT_TRUE(user->signedIn.value()) << "the chosen account's token signed in";

  const auto& calls = ASWebAuthenticationTestBackend::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].kind, ASWebAuthenticationTestBackend::Call::Kind::cancel) << "the sign-in drops the page";
  awaitTask(user->startWebAuthSession());
  EXPECT_EQ(calls.size(), 2u) << "nothing opens while signed in";

  awaitTask(user->signOut());
  settle();
  awaitTask(user->startWebAuthSession()); // left open
  awaitTask(user->handleAlertAction(UserViewModel::RetryWebAuth{}));
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[3].kind, ASWebAuthenticationTestBackend::Call::Kind::cancel);
  EXPECT_EQ(calls[4].kind, ASWebAuthenticationTestBackend::Call::Kind::start);
}

TEST_F(UserViewModelTest, TheNetworkMovesTheStatusAndGoingOfflineClosesTheBrowser)
{
  PublishSubject<bool> network;
  bool online = false;
  const auto user = make([&](DependencyValues& values) {
    setNetworkMonitor(values, {.isExpensive = [] { return false; },
                               .isOnline = [&] { return online; },
                               .statusPublisher = [&] { return Observable<bool>(network); }});
  });
  EXPECT_EQ(user->status.value(), Status::unavailable);
  online = true;
  network.onNext(true);
  EXPECT_EQ(user->status.value(), Status::idle);
  awaitTask(user->startWebAuthSession());
  ASSERT_EQ(ASWebAuthenticationTestBackend::calls().size(), 1u);

  online = false;
  network.onNext(false);
  EXPECT_EQ(user->status.value(), Status::unavailable);
  ASSERT_EQ(ASWebAuthenticationTestBackend::calls().size(), 2u);
  EXPECT_EQ(ASWebAuthenticationTestBackend::calls().back().kind, ASWebAuthenticationTestBackend::Call::Kind::cancel);
  settle();
  EXPECT_FALSE(user->alert.value()) << "the closed browser asks nothing while offline";

  online = true;
  user->processJWT(token("robin"));
  network.onNext(true); // the task goes on; the status follows the network meanwhile
  network.onNext(false);
  EXPECT_EQ(user->status.value(), Status::unavailable);
  settle();
  EXPECT_TRUE(user->signedIn.value());
  EXPECT_EQ(user->status.value(), Status::idle) << "the task's end looks at the network again";
}

TEST_F(UserViewModelTest, TheExploreFlagComesFromTheCacheOrUpToFourRequests)
{
  struct Case {
    const char* name;
    std::optional<bool> cached;
    int failures; // before an answer of true
    bool expected;
    int requests;
    std::vector<std::string> log;
  };
  const std::string failed = "UserViewModel failed to fetch explore flag - service unavailable";
  const std::vector<Case> cases = {
      {"cached", false, 0, false, 0, {}},
      {"not cached", std::nullopt, 0, true, 1, {"Explore flag set to true"}},
      {"three failures", std::nullopt, 3, true, 4, {failed, failed, failed, "Explore flag set to true"}},
      {"all failing",
       std::nullopt,
       4,
       false,
       4,
       {failed, failed, failed, "UserViewModel unable to fetch explore flag - service unavailable"}},
  };
  signInDirectly(token("robin"));
  for (const auto& c : cases) {
    auto store = DependencyKey<AnonymousUserStorageEntityClient>::liveValue();
    store.removeAttribute(UserViewModel::hasExploreKey);
    if (c.cached)
      store.setBool(*c.cached, UserViewModel::hasExploreKey);
    int requests = 0;
    LogCapture capture;
    const auto user = make([&](DependencyValues& values) {
      auto service = DependencyKey<UserServiceClient>::liveValue();
      service.getBridgeSession = [&, failures = c.failures]() -> Task<JQBridgeSessionRecord> {
        if (requests++ < failures)
          throw LexivaneError::taskFailed(JQTaskErrorDomainEnum{}, 503, "service unavailable");
        co_return JQBridgeSessionRecord{true};
      };
      setUserService(values, service);
    });
    settle();
    EXPECT_EQ(user->hasExplore.value(), c.expected) << c.name;
    EXPECT_EQ(requests, c.requests) << c.name;
    std::vector<std::string> lines;
    for (const auto& line : capture.lines())
      if (line.message.find("xplore flag") != std::string::npos)
        lines.push_back(line.message);
    EXPECT_EQ(lines, c.log) << c.name;
    EXPECT_EQ(store.hasAttribute(UserViewModel::hasExploreKey), c.cached || c.failures < 4) << c.name;
  }
}

TEST_F(UserViewModelTest, TheStudyQuestionCheckSendsBrandKeysEightAndNineAsZero)
{
  signInDirectly(token("robin"));
  for (const auto& [brand, asked] : {std::pair{8, 0}, {9, 0}, {7, 7}, {0, 0}}) {
    std::vector<int> seen;
    const auto user = make([&](DependencyValues& values) {
      auto sessionClient = DependencyKey<SessionClient>::liveValue();
      sessionClient.getBrand = [brand] { return static_cast<JQBrandKeyEnum>(brand); };
      setSession(values, sessionClient);
      setAskwynService(values, {.isAskwynEnabled = [&](JQBrandKeyEnum key) -> Task<bool> {
                                  seen.push_back(static_cast<int>(key));
                                  co_return true;
                                }});
    });
    awaitTask(user->checkAskwynEnabled());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), asked) << "brand key " << brand;
    EXPECT_TRUE(user->askwynIsEnabled.value());
  }
}

TEST_F(UserViewModelTest, AFailedFlagCheckKeepsTheFlag)
{
  signInDirectly(token("robin"));
  const auto user = make([&](DependencyValues& values) {
    setAskwynService(values, {.isAskwynEnabled = [](JQBrandKeyEnum) -> Task<bool> {
                                throw LexivaneError::taskFailed(JQTaskErrorDomainEnum{}, 500, "no answer");
                                co_return false;
                              }});
  });
  settle();
  user->askwynIsEnabled = true;
  LogCapture capture;
  awaitTask(user->checkAskwynEnabled());
  EXPECT_TRUE(user->askwynIsEnabled.value());
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].message, "Failed to check Askwyn 'enabled' status: no answer");
  EXPECT_EQ(lines[0].level, "error");
}

TEST(UserViewModelAccessToken, OnlyAnItemNamedExactlyAccessTokenCarriesTheToken)
{
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"lexishelf://libravo?access_token=abc&state=1", "abc"},
      {"lexishelf://libravo?state=1&access_token=abc", "abc"},
      {"lexishelf://libravo?access_token=", ""},
      {"lexishelf://libravo?access_token", std::nullopt},
      {"lexishelf://libravo?access_token=first&access_token=second", "first"},
      {"lexishelf://libravo?Access_Token=abc", std::nullopt},
      {"lexishelf://libravo?ACCESS_TOKEN=abc", std::nullopt},
      {"lexishelf://libravo", std::nullopt},
  };
  for (const auto& [text, token] : cases) {
    const auto url = URL::parse(text);
    ASSERT_TRUE(url) << text;
    EXPECT_EQ(UserViewModel::accessToken(*url), token) << text;
  }
}

TEST_F(UserViewModelTest, NoTokenAddressOrLinkReachesTheLog)
{
  LogCapture capture;
  const auto user = make();
  const auto jwt = token("robin");
  user->processJWT(jwt);
  user->processJWT(jwt);
  settle();
  awaitTask(user->signOut());
  settle();
  const auto link = framework.tokens().issueSSOLink("sam", true);
  user->processSignInLink(session->createLink(link));
  user->processSignInLink(session->createLink(link));
  settle();
  user->processJWT(std::string(32, 'c'));
  settle();
  const auto samToken = link.substr(link.find("token=") + 6);
  for (const auto& line : capture.lines())
    for (const std::string& secret : {jwt, samToken, std::string(32, 'c'), std::string("@example.org")})
      EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
}

} // namespace

}  // namespace user_view_model_tests
