#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/library/JQAssetEventsMonitor.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/JQUserEventsMonitor.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/LogCapture.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using SignInTokenKind = DemoTokenStore::Kind;

std::vector<std::string> labels(const std::vector<std::shared_ptr<JQHighlighter>>& list)
{
  std::vector<std::string> result;
  for (const auto& highlighter : list)
    result.push_back(highlighter->getLabel());
  return result;
}

class SignInTest : public testing::Test {
public:
  void SetUp() override
  {
    fixture.config->center = &center;
    fixture.configure();
    session = fixture.createSession();
    session->applicationStartup();
    for (const char* name : {JQUserEventsMonitor::UserDidSignInNotification, JQUserEventsMonitor::UserDidSignOutNotification,
                             JQUserEventsMonitor::UserBookListUpdatedNotification})
      center.addObserver(name, nullptr, [this](const Notification& note) { journal.push_back(note.name); });
  }

  std::string signInToken(const std::string& account) { return fixture.tokens().issueSignInToken(account); }

  void signIn(const std::string& token, ProgressHandler progress = nullptr)
  {
    awaitTask(LexivaneUserService().signIn(token, std::move(progress)));
  }

  void signInAs(const std::string& account) { signIn(signInToken(account)); }

  std::shared_ptr<JQLink> ssoLink(const std::string& account, bool authorised)
  {
    return session->createLink(fixture.tokens().issueSSOLink(account, authorised));
  }

  // The error of a call expected to fail with a LexivaneError.
  static std::string failure(const std::function<void()>& call)
  {
    try {
      call();
    } catch (const LexivaneError& error) {
      return error.kind() == LexivaneError::Kind::taskFailed
                 ? std::to_string(static_cast<int>(error.domain())) + "/" + std::to_string(error.code()) + " " +
                       error.message()
                 : error.debugDescription();
    }
    return "no error";
  }

  std::int64_t count(const std::string& sql, const std::vector<LexivaneDatabase::Value>& parameters = {})
  {
    return std::get<std::int64_t>(*session->database()->queryValue(sql, parameters));
  }

  NotificationCenter center;
  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
  std::vector<std::string> journal;
  const std::string invalid = "4/401 Invalid or expired sign-in token";
};

TEST_F(SignInTest, ATokenSignsItsAccountInOnce)
{
  const auto token = signInToken("robin");
  EXPECT_TRUE(DemoTokenStore::isWellFormed(token));
  EXPECT_NE(signInToken("robin"), token);
  signIn(token);

  LexivaneUserService service;
  EXPECT_TRUE(service.isSignedIn());
  EXPECT_EQ(service.email(), "robin@example.org");
  EXPECT_EQ(service.firstName(), "Robin");
  EXPECT_EQ(service.lastName(), "Reed");
  EXPECT_TRUE(service.isReferenceUser());
  EXPECT_EQ(service.tovarinUserGuid(), "g-robin");
  EXPECT_EQ(session->user()->getAnalyticsIdentifier(), "g-robin");
  EXPECT_EQ(fixture.config->analytics->context["signed_in"], "true");
  EXPECT_EQ(count("SELECT count(*) FROM pending_token WHERE token = ?", {token}), 0) << "used up";

  awaitTask(service.signOut());
  EXPECT_EQ(failure([&] { signIn(token); }), invalid) << "a token is single-use";
  EXPECT_FALSE(service.isSignedIn());
}

struct RefusedToken {
  friend void PrintTo(const RefusedToken& entry, std::ostream* out) { *out << entry.name; }
  const char* name;
  std::function<std::string(SignInTest&)> make;
};

class RefusedTokenTest : public SignInTest, public testing::WithParamInterface<RefusedToken> {};

TEST_P(RefusedTokenTest, LeavesEveryoneSignedOut)
{
  const auto token = GetParam().make(*this);
  EXPECT_EQ(failure([&] { signIn(token); }), invalid);
  EXPECT_FALSE(LexivaneUserService().isSignedIn());
  EXPECT_TRUE(journal.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTokenTest,
    testing::Values(RefusedToken{"Unknown", [](SignInTest&) { return std::string(32, 'a'); }},
                    RefusedToken{"Malformed", [](SignInTest&) { return std::string("robin"); }},
                    RefusedToken{"Empty", [](SignInTest&) { return std::string(); }},
                    RefusedToken{"Expired",
                                 [](SignInTest& test) {
                                   auto token = test.fixture.tokens().issueSignInToken("robin");
                                   VirtualScheduler::current().advance(DemoTokenStore::lifetimeSeconds);
                                   return token;
                                 }},
                    RefusedToken{"OfTheSingleSignOnKind",
                                 [](SignInTest& test) {
                                   return test.session->createLink(test.fixture.tokens().issueSSOLink("robin", true))
                                       ->ssoToken();
                                 }}),
    [](const testing::TestParamInfo<RefusedToken>& info) { return info.param.name; });

TEST_F(SignInTest, TokenJustBeforeExpiryStillWorks)
{
  const auto token = signInToken("sam");
  VirtualScheduler::current().advance(DemoTokenStore::lifetimeSeconds - 1);
  signIn(token);
  EXPECT_EQ(LexivaneUserService().email(), "sam@example.org");
}

TEST_F(SignInTest, AnotherAccountIsNotSwitchedToSilently)
{
  signInAs("robin");
  const auto samToken = signInToken("sam");
  EXPECT_EQ(failure([&] { signIn(samToken); }), "4/409 Another account is signed in");
  const auto samLink = ssoLink("sam", true);
  EXPECT_EQ(failure([&] { awaitTask(LexivaneUserService().signIn(samLink)); }), "4/409 Another account is signed in");
  EXPECT_EQ(LexivaneUserService().email(), "robin@example.org");

  awaitTask(LexivaneUserService().signOut());
  signIn(samToken);
  EXPECT_EQ(LexivaneUserService().email(), "sam@example.org") << "a refused token stays usable";
}

TEST_F(SignInTest, SingleSignOnLinkNeedsValidationAndItsOwnAccount)
{
  LexivaneUserService service;
  const auto link = ssoLink("robin", false);
  EXPECT_EQ(failure([&] { awaitTask(service.signIn(link)); }), invalid) << "not authorised yet";

  const auto token = link->ssoToken();
  const auto forged = session->createLink("zpx://sso?account=sam&token=" + token);
  EXPECT_EQ(failure([&] { awaitTask(service.validateSSO(forged)); }), invalid);
  EXPECT_EQ(failure([&] { awaitTask(service.validateSSO(session->createLink("zpx://library"))); }), invalid);
  const auto jwtToken = session->createLink("zpx://sso?account=robin&token=" + signInToken("robin"));
  EXPECT_EQ(failure([&] { awaitTask(service.validateSSO(jwtToken)); }), invalid) << "a sign-in token is not an SSO token";
  EXPECT_EQ(failure([&] { awaitTask(service.signIn(jwtToken)); }), invalid);

  awaitTask(service.validateSSO(link));
  EXPECT_TRUE(link->isSSOAuthorized());
  EXPECT_EQ(failure([&] { awaitTask(service.signIn(forged)); }), invalid) << "the token, not the link, names the account";
  EXPECT_FALSE(service.isSSOLink(link));
  awaitTask(service.signIn(link));
  EXPECT_EQ(service.email(), "robin@example.org");
  EXPECT_TRUE(service.isSSOLink(link));
  EXPECT_FALSE(service.isSSOLink(ssoLink("sam", true)));
}

// A link that names no account (a book, the library, a library search, in every form a
// link comes in) is the signed-in account's own; a web or mail address is nobody's.
TEST_F(SignInTest, LinksWithoutAnAccountBelongToTheSignedInAccount)
{
  struct Case {
    const char* text;
    bool whenSignedIn;
  };
  const Case cases[] = {
      {"zpx://book/9780000000019", true},
      {"libravo://book/9780000000019?cfi=%2F6%2F4", true},
      {"https://books.example.org/book/9780000000019", true},
      {"zpx://library", true},
      {"zpx://library/search?q=tide%20pools", true},
      {"https://example.org/book/9780000000019", false},
      {"mailto:robin@example.org", false},
  };
  LexivaneUserService service;
  for (const auto& [text, whenSignedIn] : cases) {
    const auto link = session->createLink(text);
    ASSERT_TRUE(link) << text;
    EXPECT_FALSE(service.isSSOLink(link)) << text << ": nobody is signed in";
  }
  signInAs("robin");
  for (const auto& [text, whenSignedIn] : cases)
    EXPECT_EQ(service.isSSOLink(session->createLink(text)), whenSignedIn) << text;
  EXPECT_FALSE(service.isSSOLink(nullptr));
}

TEST_F(SignInTest, ProgressAndResultComeAfterTheServiceLatency)
{
  std::vector<ProgressEvent> progress;
  auto handle = spawn([](std::string token, std::vector<ProgressEvent>* events) {
    return LexivaneUserService().signIn(token, [events](const ProgressEvent& event) { events->push_back(event); });
  }, signInToken("robin"), &progress);
  VirtualScheduler::current().advance(0.49);
  EXPECT_FALSE(handle.isFinished());
  EXPECT_FALSE(LexivaneUserService().isSignedIn());
  VirtualScheduler::current().runUntilIdle();
  handle.result();
  EXPECT_EQ(progress, (std::vector<ProgressEvent>{ProgressStarted{}, ProgressUpdate{0.5}, ProgressFinished{}}));
}

TEST_F(SignInTest, NotificationsFollowOnTheConfiguredCentreAfterTheCallReturns)
{
  auto handle = spawn([](std::string token, std::vector<std::string>* journal) -> Task<> {
    co_await LexivaneUserService().signIn(token, nullptr);
    journal->push_back("signIn returned");
    co_await LexivaneUserService().signOut();
    journal->push_back("signOut returned");
  }, signInToken("robin"), &journal);
  VirtualScheduler::current().runUntilIdle();
  handle.result();
  EXPECT_EQ(journal, (std::vector<std::string>{"signIn returned", JQUserEventsMonitor::UserDidSignInNotification,
                                               JQUserEventsMonitor::UserBookListUpdatedNotification,
                                               "signOut returned", JQUserEventsMonitor::UserDidSignOutNotification}));
  EXPECT_EQ(fixture.config->analytics->context["signed_in"], "false");
}

TEST_F(SignInTest, FirstSignInSeedsTheAccountFromTheService)
{
  signInAs("robin");
  std::vector<std::shared_ptr<JQHighlighter>> list;
  auto subscription = LexivaneUserService().observeHighlighters().subscribe([&](const auto& value) { list = value; });
  ASSERT_EQ(labels(list), (std::vector<std::string>{"Main", "Review", "Ana's notes"}));
  EXPECT_TRUE(list[0]->isActive());
  EXPECT_EQ(list[0]->getHexColor(), "#ff7979");
  EXPECT_EQ(list[0]->getDarkHexColor(), "#bc2626");
  EXPECT_FALSE(list[1]->isActive());
  EXPECT_EQ(list[1]->getDarkHexColor(), "#1A83A1");
  EXPECT_TRUE(list[2]->isSubscribed());
  EXPECT_FALSE(list[2]->isActive());
  EXPECT_EQ(static_cast<int>(list[2]->getColor()), 7);

  const auto collections = session->database()->query(
      "SELECT name, kind FROM collection WHERE account_id = 'robin' ORDER BY position");
  ASSERT_EQ(collections.size(), 2u);
  EXPECT_EQ(std::get<std::string>(collections[0][0]), "Course");
  EXPECT_EQ(std::get<std::string>(collections[1][0]), "Favorites");
  EXPECT_EQ(std::get<std::int64_t>(collections[1][1]), 2);
  EXPECT_EQ(count("SELECT count(*) FROM collection_book JOIN collection USING (collection_id) "
                  "WHERE account_id = 'robin' AND name = 'Favorites' AND book_id = '978-2'"),
            1);
  EXPECT_EQ(count("SELECT state FROM askwyn_state WHERE account_id = 'robin' AND book_id = '978-1'"), 2);
}

TEST_F(SignInTest, SignOutKeepsTheAccountsDataForItsNextSignIn)
{
  signInAs("robin");
  LexivaneUserService().createHighlighter("Extra", JQHighlighterColorEnum{1}, true);
  awaitTask(LexivaneUserService().setTermsOfUseFlag(true));
  std::vector<std::shared_ptr<JQHighlighter>> list;
  auto subscription = LexivaneUserService().observeHighlighters().subscribe([&](const auto& value) { list = value; });
  awaitTask(LexivaneUserService().signOut());
  EXPECT_TRUE(list.empty()) << "nobody's highlighters while signed out";
  EXPECT_EQ(LexivaneUserService().email(), "");
  EXPECT_EQ(session->user()->tovarinUserGuid(), "");

  signInAs("robin");
  EXPECT_EQ(labels(list), (std::vector<std::string>{"Main", "Review", "Extra", "Ana's notes"})) << "seeded only once";
  EXPECT_TRUE(awaitTask(LexivaneUserService().getData()).termsAccepted);
  EXPECT_EQ(count("SELECT count(*) FROM collection WHERE account_id = 'robin'"), 2);
}

TEST_F(SignInTest, StartupRestoresTheAccountQuietlyAndDropsExpiredTokens)
{
  signInAs("robin");
  signInToken("sam");
  VirtualScheduler::current().advance(DemoTokenStore::lifetimeSeconds);
  const auto fresh = signInToken("sam");
  journal.clear();

  fixture.configure();
  session = fixture.createSession();
  EXPECT_FALSE(LexivaneUserService().isSignedIn()) << "nothing is restored before start-up";
  session->applicationStartup();
  session->applicationStartup();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(LexivaneUserService().email(), "robin@example.org");
  EXPECT_TRUE(journal.empty()) << "a restored account is no new sign-in";
  EXPECT_EQ(count("SELECT count(*) FROM pending_token"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM pending_token WHERE token = ?", {fresh}), 1);
}

TEST_F(SignInTest, StartupSignsOutAnAccountTheServiceNoLongerHas)
{
  signInAs("sam");
  fixture.service["accounts"].erase(1);
  fixture.writeService();
  fixture.configure();
  session = fixture.createSession();
  session->applicationStartup();
  EXPECT_FALSE(LexivaneUserService().isSignedIn());
  EXPECT_EQ(count("SELECT count(*) FROM session_state WHERE account_id IS NOT NULL"), 0);
}

TEST_F(SignInTest, AccountCallsWhileSignedOut)
{
  LexivaneUserService service;
  const auto notSignedIn = LexivaneError::notSignedIn().debugDescription();
  EXPECT_EQ(failure([&] { awaitTask(service.getData()); }), notSignedIn);
  EXPECT_EQ(failure([&] { awaitTask(service.getBridgeSession()); }), notSignedIn);
  EXPECT_EQ(failure([&] { awaitTask(service.setTermsOfUseFlag(true)); }), notSignedIn);
  EXPECT_EQ(failure([&] { awaitTask(session->user()->getRedirect("https://example.org")); }), notSignedIn);
  EXPECT_EQ(awaitTask(service.ssoRedirect("https://example.org/account")), "https://example.org/account");
  awaitTask(service.signOut());
  EXPECT_TRUE(journal.empty()) << "signing out nobody posts nothing";
}

TEST_F(SignInTest, AccountRecordsWhileSignedIn)
{
  signInAs("robin");
  LexivaneUserService service;
  const auto record = awaitTask(service.getData());
  EXPECT_EQ(record, (JQUserRecord{"g-robin", "robin@example.org", "Robin", "Reed", false}));
  EXPECT_TRUE(awaitTask(service.getBridgeSession()).hasAssets);
  EXPECT_EQ(awaitTask(session->user()->getRedirect("https://example.org/x")), "https://example.org/x");
}

TEST_F(SignInTest, TokensNeverReachTheLog)
{
  LogCapture capture;
  const auto used = signInToken("robin");
  signIn(used);
  const auto refused = signInToken("sam");
  EXPECT_NE(failure([&] { signIn(refused); }), "no error");
  EXPECT_NE(failure([&] { signIn(used); }), "no error");
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.message.find(used), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(refused), std::string::npos) << line.message;
  }
}

} // namespace
