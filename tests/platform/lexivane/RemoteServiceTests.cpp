// The framework reaches its remote side only through RemoteService: a session runs on
// any implementation its environment installs, and the default one is the shipped demo.
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoService.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A remote service that is not the demo one, answering from plain fields.
class ScriptedRemoteService : public RemoteService {
public:
  struct Token {
    TokenKind kind;
    PendingToken pending;
  };

  double latencySeconds() const override { return 2; }
  std::optional<JQBrandKeyEnum> brandKey(const std::string& appBrand) const override
  {
    return appBrand == "jqt" ? std::optional(JQBrandKeyEnum{42}) : std::nullopt;
  }
  std::map<std::string, std::string> locations() const override
  {
    return {{"getSsoAuthUrl", "https://signin.example.org/start?edition=1"},
            {"getUserHelpUrl", "https://example.org/help"}};
  }
  std::optional<RemoteAccount> account(const std::string& accountId) const override
  {
    if (accountId != "kim")
      return std::nullopt;
    return RemoteAccount{"kim",  "g-kim",          "kim@example.org", "Kim", "Lee", false, true, false,
                         {{"b-1", std::nullopt}},  {{"c-1", "Reading", 1, {"b-1"}}}, {"h-gone", "h-kept"}, {}};
  }
  std::optional<RemoteAccount> fetchAccount(const std::string& accountId) override { return account(accountId); }
  std::optional<RemoteBook> book(const std::string&) const override { return std::nullopt; }
  std::optional<RemoteHighlighter> highlighter(const std::string& guid) const override
  {
    if (guid != "h-kept")
      return std::nullopt;
    return RemoteHighlighter{"h-kept", "Ana", "Kept", 4, {}};
  }
  bool isWellFormedToken(std::string_view token) const override { return token.starts_with("tok-"); }
  std::optional<PendingToken> pendingToken(const std::string& token, TokenKind kind) const override
  {
    const auto found = tokens.find(token);
    if (found == tokens.end() || found->second.kind != kind)
      return std::nullopt;
    return found->second.pending;
  }
  void authoriseToken(const std::string& token) override { tokens.at(token).pending.authorised = true; }
  void useToken(const std::string& token) override
  {
    tokens.erase(token);
    used.push_back(token);
  }
  void applicationStartup() override { ++startups; }

  std::map<std::string, Token> tokens;
  std::vector<std::string> used;
  int startups = 0;
};

class RemoteServiceTest : public testing::Test {
protected:
  void SetUp() override
  {
    auto environment = fixture.environment();
    environment.remoteService = [remote = remote](const RemoteService::Context& context) {
      remote->opened = context.store.lock() != nullptr;
      return remote;
    };
    fixture.configure(environment);
    session = fixture.createSession();
    ASSERT_TRUE(session);
    session->applicationStartup();
  }

  struct Opened : ScriptedRemoteService {
    bool opened = false;
  };

  DemoServiceFixture fixture;
  std::shared_ptr<Opened> remote = std::make_shared<Opened>();
  std::shared_ptr<Session> session;
  LexivaneUserService service;
};

TEST_F(RemoteServiceTest, SessionTakesSettingsAndAddressesFromTheInstalledService)
{
  EXPECT_TRUE(remote->opened) << "opened with the session's store";
  EXPECT_EQ(remote->startups, 1);
  EXPECT_EQ(static_cast<int>(session->brand()), 42);
  const auto locations = awaitTask(session->getLocations());
  EXPECT_EQ(locations->getSsoAuthUrl(), "https://signin.example.org/start?edition=1");
  EXPECT_EQ(locations->getVestibraUrl("edition://done?a=1"),
            "https://signin.example.org/start?edition=1&redirect=edition://done?a%3D1");
  EXPECT_EQ(locations->getUserHelpUrl(), "https://example.org/help");
  EXPECT_EQ(locations->getSupportUrl(), "");
  EXPECT_EQ(JQNetworkLocations(std::map<std::string, std::string>{}).getVestibraUrl("edition://done"), "") << "no sign-in page, no address";
}

TEST_F(RemoteServiceTest, SignInUsesTheServicesTokenAndSeedsFromItsAccount)
{
  remote->tokens["tok-1"] = {RemoteService::TokenKind::signIn, {"kim", false}};
  auto handle = spawn([](std::string token) { return LexivaneUserService().signIn(token, nullptr); }, "tok-1");
  VirtualScheduler::current().advance(1.99);
  EXPECT_FALSE(handle.isFinished()) << "answers after the service's latency";
  VirtualScheduler::current().runUntilIdle();
  handle.result();

  EXPECT_EQ(service.email(), "kim@example.org");
  EXPECT_EQ(session->user()->tovarinUserGuid(), "g-kim");
  EXPECT_EQ(remote->used, (std::vector<std::string>{"tok-1"}));
  std::vector<std::string> labels;
  auto subscription = service.observeHighlighters().subscribe([&](const auto& list) {
    labels.clear();
    for (const auto& highlighter : list)
      labels.push_back(highlighter->getLabel());
  });
  EXPECT_EQ(labels, (std::vector<std::string>{"Main", "Review", "Kept"}))
      << "a subscribed highlighter the service does not have is left out";
  EXPECT_EQ(session->database()->query("SELECT name FROM collection WHERE account_id = 'kim'").size(), 1u);
}

TEST_F(RemoteServiceTest, SingleSignOnLinksAskTheServiceAboutTheirToken)
{
  remote->tokens["tok-2"] = {RemoteService::TokenKind::sso, {"kim", false}};
  const auto link = session->createLink("zpx://sso?account=kim&token=tok-2");
  EXPECT_TRUE(link->isSSOValid());
  EXPECT_FALSE(session->createLink("zpx://sso?account=kim&token=" + std::string(32, 'a'))->isSSOValid())
      << "the token's form is the service's";
  EXPECT_FALSE(link->isSSOAuthorized());
  awaitTask(service.validateSSO(link));
  EXPECT_TRUE(remote->tokens.at("tok-2").pending.authorised);
  EXPECT_TRUE(link->isSSOAuthorized());
  awaitTask(service.signIn(link));
  EXPECT_EQ(service.email(), "kim@example.org");
}

struct MissingService {
  friend void PrintTo(const MissingService& entry, std::ostream* out) { *out << entry.name; }
  const char* name;
  RemoteService::Factory factory;
};

class MissingServiceTest : public testing::TestWithParam<MissingService> {};

TEST_P(MissingServiceTest, AnswersNoSession)
{
  DemoServiceFixture fixture;
  auto environment = fixture.environment();
  environment.remoteService = GetParam().factory;
  fixture.configure(environment);
  EXPECT_FALSE(fixture.createSession());
  EXPECT_FALSE(LexivaneSession::shared());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingServiceTest,
    testing::Values(MissingService{"NoFactory", nullptr},
                    MissingService{"NoService", [](const RemoteService::Context&) { return nullptr; }},
                    MissingService{"Unreachable",
                                   [](const RemoteService::Context&) -> std::shared_ptr<RemoteService> {
                                     throw std::runtime_error("unreachable");
                                   }}),
    [](const testing::TestParamInfo<MissingService>& info) { return info.param.name; });

TEST(RemoteServiceDefaults, TheDefaultEnvironmentOpensTheShippedDemoService)
{
  const auto environment = LexivaneEnvironment::defaults("Libravo");
  ASSERT_TRUE(environment.remoteService);
  const auto remote = environment.remoteService({{}, [] { return Date(0); }});
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->locations()["getSsoAuthUrl"], "lexivane-demo:signin");
  const auto shipped = DemoService::load(DemoService::shippedDirectory());
  for (const auto& account : shipped.accounts())
    EXPECT_TRUE(remote->account(account.id)) << account.id;
}

} // namespace
