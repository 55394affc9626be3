#include "core/shared/dependencies/LocationsClient.h"

#include "dependencies/LocationsEndpoints.h"
#include "dependencies/UnreachableLocations.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Address = LocationsClient::Address;

std::string text(const Address& address) { return address ? '"' + *address + '"' : "none"; }

// What the client wrote to the system log: its error logger's lines, with their level.
std::vector<std::string> clientLines(const LogCapture& capture)
{
  std::vector<std::string> lines;
  for (const auto& line : capture.lines())
    if (line.logger == Log::subsystem() + ".error")
      lines.push_back(line.level + ": " + line.message);
  return lines;
}

class LocationsClientLive : public testing::Test {
protected:
  // A session over the fixture's demo service with these locations.
  void open(const nlohmann::json& locations, bool signedIn)
  {
    fixture.configure(); // forgets an earlier session
    fixture.service["service"]["locations"] = locations;
    fixture.writeService();
    session = fixture.createSession();
    if (!session)
      throw std::runtime_error("The demo service refused these locations: " + locations.dump());
    session->applicationStartup();
    // The account of an earlier case is taken up at start-up.
    if (LexivaneUserService().isSignedIn())
      awaitTask(LexivaneUserService().signOut());
    if (signedIn)
      awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
  }

  Address ask(const std::function<Task<Address>(const LocationsClient&)>& call)
  {
    return awaitTask(call(live));
  }

  LocationsClient live = DependencyKey<LocationsClient>::liveValue();
  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
};

TEST_F(LocationsClientLive, PlainEndpointsAnswerTheirOwnGetterUnchanged)
{
  nlohmann::json locations = nlohmann::json::object();
  for (const auto& endpoint : everyLocationsEndpoint())
    locations[endpoint.name] = "https://example.org/" + endpoint.name + "?edition=1#top";
  locations["getSupportEmail"] = "help@example.org";
  open(locations, false);

  // The demo sends web sign-in to its own page and has no update feed: empty text stays
  // empty text.
  const std::map<std::string, std::string> answeredOtherwise = {
      {"getSsoAuthUrl", "\"lexivane-demo:signin\""},
      {"getMacAppCenterSoftwareUpgradeUrl", "\"\""},
      {"getMacSoftwareUpgradeUrl", "\"\""},
      {"getSupportEmail", "\"help@example.org\""},
  };
  const std::set<std::string> composed = {"getMyAccountUrl", "getExploreUrl", "getCreateAccountUrl",
                                          "getRegistrationUrl", "getVestibraUrl"};
  int asked = 0;
  LogCapture capture;
  for (const auto& endpoint : everyLocationsEndpoint()) {
    if (composed.contains(endpoint.name))
      continue;
    SCOPED_TRACE(endpoint.name);
    const auto otherwise = answeredOtherwise.find(endpoint.name);
    EXPECT_EQ(text(ask(endpoint.call)), otherwise != answeredOtherwise.end()
                                            ? otherwise->second
                                            : "\"https://example.org/" + endpoint.name + "?edition=1#top\"");
    ++asked;
  }
  EXPECT_EQ(asked, 29);
  EXPECT_EQ(clientLines(capture), std::vector<std::string>{});
}

// How the few composed endpoints build their address from the getter's, the user's
// language and the signed-in user.
TEST_F(LocationsClientLive, ComposesLocaleRedirectAndPlaceholder)
{
  struct Case {
    const char* what;
    nlohmann::json locations;
    std::optional<std::vector<std::string>> preferredLocalizations; // none: the bundle's own
    const char* locale;
    bool signedIn;
    std::function<Task<Address>(const LocationsClient&)> call;
    std::string expected;
  };
  const auto explore = [](const LocationsClient& c) { return c.getExploreUrl(); };
  const auto signIn = [](const LocationsClient& c) { return c.getVestibraUrl("lexishelf://libravo"); };
  const auto account = [](const LocationsClient& c) { return c.getMyAccountUrl(); };
  const auto registration = [](const LocationsClient& c) { return c.getRegistrationUrl(); };
  const auto createAccount = [](const LocationsClient& c) { return c.getCreateAccountUrl(); };
  using Names = std::vector<std::string>;
  const nlohmann::json withQuery = {{"getExploreUrl", "https://example.org/explore?demo=1"}};
  const nlohmann::json twoPlaceholders = {
      {"getRegistrationUrl", "https://example.org/join?next={url-to-redirect-to}&back={url-to-redirect-to}"}};
  const nlohmann::json noPlaceholder = {{"getRegistrationUrl", "https://example.org/join?next=home"}};
  const nlohmann::json otherCase = {{"getRegistrationUrl", "https://example.org/join?next={URL-TO-REDIRECT-TO}"}};
  const nlohmann::json adjacent = {{"getRegistrationUrl", "https://e.org/{url-to-redirect-to}{url-to-redirect-to}"}};
  const Case cases[] = {
      {"explore, first preferred localization", withQuery, Names{"fr", "en"}, "en_US", true, explore,
       "\"https://example.org/explore?demo=1&locale=fr\""},
      {"explore, locale identifier kept", withQuery, Names{}, "en_US", true, explore,
       "\"https://example.org/explore?demo=1&locale=en_US\""},
      {"explore, the bundle's localization", withQuery, std::nullopt, "de_DE", true, explore,
       "\"https://example.org/explore?demo=1&locale=en\""},
      {"explore without a query: appended all the same", {{"getExploreUrl", "https://example.org/explore"}},
       Names{"fr"}, "en_US", true, explore, "\"https://example.org/explore&locale=fr\""},
      {"explore, empty address still localised and redirected", {{"getExploreUrl", ""}}, Names{"fr"}, "en_US", true,
       explore, "\"&locale=fr\""},
      {"explore needs the signed-in user's redirect", withQuery, Names{"fr"}, "en_US", false, explore, "none"},
      {"sign-in, locale hyphenated", {}, Names{}, "pt_BR", false, signIn,
       "\"lexivane-demo:signin?redirect=lexishelf://libravo&locale=pt-BR\""},
      {"sign-in, preferred localization unchanged", {}, Names{"pt_BR"}, "en_US", false, signIn,
       "\"lexivane-demo:signin?redirect=lexishelf://libravo&locale=pt_BR\""},
      {"sign-in while signed in: no redirect", {}, Names{"en"}, "en_US", true, signIn,
       "\"lexivane-demo:signin?redirect=lexishelf://libravo&locale=en\""},
      {"account page through the redirect", {{"getUserHelpUrl", "https://example.org/account"}}, std::nullopt,
       "en_US", true, account, "\"https://example.org/account\""},
      {"account page needs a signed-in user", {{"getUserHelpUrl", "https://example.org/account"}}, std::nullopt,
       "en_US", false, account, "none"},
      {"registration, every placeholder", twoPlaceholders, std::nullopt, "en_US", false, registration,
       "\"https://example.org/join?next=zpx://&back=zpx://\""},
      {"create account, every placeholder", twoPlaceholders, std::nullopt, "en_US", false, createAccount,
       "\"https://example.org/join?next=zpx://&back=zpx://\""},
      {"registration without a placeholder", noPlaceholder, std::nullopt, "en_US", false, registration,
       "\"https://example.org/join?next=home\""},
      {"create account without a placeholder", noPlaceholder, std::nullopt, "en_US", false, createAccount,
       "\"https://example.org/join?next=home\""},
      {"placeholder matched case-sensitively", otherCase, std::nullopt, "en_US", false, registration,
       "\"https://example.org/join?next={URL-TO-REDIRECT-TO}\""},
      {"placeholders side by side", adjacent, std::nullopt, "en_US", false, registration,
       "\"https://e.org/zpx://zpx://\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.locations.is_null() ? nlohmann::json::object() : c.locations, c.signedIn);
    Bundle::overridePreferredLocalizations(c.preferredLocalizations);
    Locale::overrideCurrent(Locale(c.locale));
    EXPECT_EQ(text(ask(c.call)), c.expected);
  }
}

TEST_F(LocationsClientLive, DemoPagesKeepTheirQueryAndGainTheirSuffix)
{
  fixture.writeDemoFile("pages/join.html", "<p>join</p>");
  fixture.writeDemoFile("pages/explore.html", "<p>explore</p>");
  open({{"getRegistrationUrl", "pages/join.html?next={url-to-redirect-to}"},
        {"getExploreUrl", "pages/explore.html?demo=1"}},
       true);
  const auto pages = "file://" + (fixture.demoDirectory() / "pages").string();
  EXPECT_EQ(text(ask([](const LocationsClient& c) { return c.getRegistrationUrl(); })),
            '"' + pages + "/join.html?next=zpx://\"");
  EXPECT_EQ(text(ask([](const LocationsClient& c) { return c.getExploreUrl(); })),
            '"' + pages + "/explore.html?demo=1&locale=en\"");
}

TEST_F(LocationsClientLive, FailuresYieldNoAddressAndLogOneLine)
{
  const auto redirected = [](const std::string& name) { return name == "getMyAccountUrl" || name == "getExploreUrl"; };
  for (const auto& endpoint : everyLocationsEndpoint()) {
    SCOPED_TRACE(endpoint.name);
    {
      fixture.configure(); // no session
      LogCapture capture;
      EXPECT_EQ(text(ask(endpoint.call)), "none");
      EXPECT_EQ(clientLines(capture),
                std::vector<std::string>{"error: LocationsClient unable to get Lexivane locations"});
    }
    {
      auto environment = fixture.environment();
      environment.remoteService = UnreachableLocations::factory(fixture.demoDirectory().string());
      fixture.configure(environment);
      session = fixture.createSession();
      ASSERT_TRUE(session);
      LogCapture capture;
      EXPECT_EQ(text(ask(endpoint.call)), "none");
      EXPECT_EQ(clientLines(capture), std::vector<std::string>{"error: LocationsClient location error - " +
                                                               UnreachableLocations::failure().localizedDescription()});
    }
    if (redirected(endpoint.name)) {
      open({{"getUserHelpUrl", "https://example.org/account"}, {"getExploreUrl", "https://example.org/explore?a=1"}},
           false);
      LogCapture capture;
      EXPECT_EQ(text(ask(endpoint.call)), "none");
      EXPECT_EQ(clientLines(capture), std::vector<std::string>{"error: LocationsClient redirect error - " +
                                                               LexivaneError::notSignedIn().localizedDescription()});
    }
  }
}

TEST_F(LocationsClientLive, EachCallAsksAfreshSoANewSessionsAddressesCountAtOnce)
{
  open({{"getSupportUrl", "https://example.org/first"}}, false);
  EXPECT_EQ(text(ask([](const LocationsClient& c) { return c.getSupportUrl(); })), "\"https://example.org/first\"");
  open({{"getSupportUrl", "https://example.org/second"}}, false);
  EXPECT_EQ(text(ask([](const LocationsClient& c) { return c.getSupportUrl(); })), "\"https://example.org/second\"");
}

TEST(LocationsClientDefault, ReportsAtEveryCallAndRemembersNothing)
{
  const LocationsClient client;
  const auto issues = withExpectedIssues(2, [&] {
    EXPECT_EQ(awaitTask(client.getSupportUrl()), std::nullopt);
    EXPECT_EQ(awaitTask(client.getSupportUrl()), std::nullopt);
  });
  ASSERT_EQ(issues.size(), 2u);
  for (const auto& issue : issues) {
    EXPECT_EQ(issue.message, "Unimplemented: 'LocationsClient.getSupportUrl'");
    EXPECT_TRUE(issue.file.ends_with("src/core/shared/dependencies/LocationsClient.h")) << issue.file;
  }
}

// Shuts the shared session down before its folder goes.
struct ForgetsSessionAtEnd {
  LexivaneEnvironment environment;
  ~ForgetsSessionAtEnd() { LexivaneSession::configureForTesting(environment); }
};

// The application's own demo service, as a signed-in reader meets it.
TEST(LocationsClientShipped, AnswersEveryEndpointWithTheDemoServicesAddresses)
{
  TemporaryDirectory data("lexishelf-locations");
  auto opened = std::make_shared<std::weak_ptr<DemoRemoteService>>();
  auto environment = LexivaneEnvironment::defaults("Lexishelf");
  environment.dataDirectory = data.path() / "data";
  environment.cacheDirectory = data.path() / "cache";
  environment.clock = [] { return Date(DemoServiceFixture::clockStart + VirtualScheduler::current().now()); };
  environment.remoteService = [opened, shipped = environment.remoteService](const RemoteService::Context& context) {
    auto remote = shipped(context);
    *opened = std::static_pointer_cast<DemoRemoteService>(remote);
    return remote;
  };
  LexivaneSession::configureForTesting(environment);
  const ForgetsSessionAtEnd forget{environment};
  auto config = std::make_shared<TestAppConfig>();
  LexivaneSession::configure(config, true);
  const auto session = JQSession::createSessionWithDelegate(nullptr, JQSessionConfig(config));
  ASSERT_TRUE(session);
  session->applicationStartup();
  const auto account = DemoService::load(DemoService::shippedDirectory()).accounts().front().id;
  awaitTask(LexivaneUserService().signIn(opened->lock()->tokens().issueSignInToken(account), nullptr));

  const auto live = DependencyKey<LocationsClient>::liveValue();
  LogCapture capture;
  for (const auto& endpoint : everyLocationsEndpoint()) {
    SCOPED_TRACE(endpoint.name);
    const auto address = awaitTask(endpoint.call(live));
    ASSERT_TRUE(address);
    if (endpoint.name.find("SoftwareUpgrade") != std::string::npos) {
      EXPECT_EQ(*address, ""); // no update feed in the demo
      continue;
    }
    EXPECT_FALSE(address->empty());
    const auto url = URL::parse(address->substr(0, address->find_first_of("?#")));
    if (url && url->isFileURL()) {
      EXPECT_TRUE(std::filesystem::is_regular_file(url->path())) << *address;
    }
  }
  EXPECT_EQ(awaitTask(live.getSupportEmail()), "support@example.org");
  EXPECT_TRUE(awaitTask(live.getExploreUrl())->ends_with("/pages/explore.html?demo=1&locale=en"));
  EXPECT_EQ(awaitTask(live.getVestibraUrl("lexishelf://libravo")),
            "lexivane-demo:signin?redirect=lexishelf://libravo&locale=en");
  EXPECT_EQ(clientLines(capture), std::vector<std::string>{});
}

} // namespace
