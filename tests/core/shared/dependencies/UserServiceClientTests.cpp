#include "core/shared/dependencies/UserServiceClient.h"

#include "dependencies/Outcome.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/InContext.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using outcome::show;

template <class T>
Task<> discardingValue(Task<T> task)
{
  co_await std::move(task);
}

class UserServiceClientLive : public testing::Test {
public:
  void SetUp() override
  {
    session = fixture.createSession();
    session->applicationStartup();
  }

  UserServiceClient live = DependencyKey<UserServiceClient>::liveValue();
  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
};

// What the client answers, endpoint by endpoint, for whoever is signed in.
std::vector<std::pair<std::string, std::string>> profile(const UserServiceClient& client)
{
  return {
      {"getEmail", show(client.getEmail())},
      {"getFirstName", show(client.getFirstName())},
      {"getLastName", show(client.getLastName())},
      {"isReferenceUser", show(client.isReferenceUser())},
      {"tovarinUserGuid", show(client.tovarinUserGuid())},
      {"isSignedIn", show(client.isSignedIn())},
      {"getAnalyticsIdentifier", show(client.getAnalyticsIdentifier())},
      {"flashcards", show(client.flashcards())},
      {"askwynService", show(client.askwynService())},
  };
}

std::vector<std::pair<std::string, std::string>> expectedProfile(const std::string& email, const std::string& first,
                                                                 const std::string& last, bool reference,
                                                                 const std::string& guid, bool signedIn)
{
  return {
      {"getEmail", show(email)},
      {"getFirstName", show(first)},
      {"getLastName", show(last)},
      {"isReferenceUser", show(reference)},
      {"tovarinUserGuid", show(guid)},
      {"isSignedIn", show(signedIn)},
      {"getAnalyticsIdentifier", show(guid)},
      {"flashcards", signedIn ? "an object" : "none"},
      {"askwynService", signedIn ? "an object" : "none"},
  };
}

TEST_F(UserServiceClientLive, OneValueAnswersForWhoeverIsSignedInAtEachCall)
{
  const auto signedOut = expectedProfile("", "", "", false, "", false);
  EXPECT_EQ(profile(live), signedOut);
  EXPECT_EQ(show(live.anonymousUserGuid()), show(session->user()->anonymousUserGuid()));

  awaitTask(live.signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
  EXPECT_EQ(profile(live), expectedProfile("robin@example.org", "Robin", "Reed", true, "g-robin", true));
  EXPECT_EQ(awaitTask(live.getData()), (JQUserRecord{"g-robin", "robin@example.org", "Robin", "Reed", false}));
  awaitTask(live.setTermsOfUseFlag(true));
  EXPECT_TRUE(awaitTask(live.getData()).termsAccepted);
  EXPECT_TRUE(awaitTask(live.getBridgeSession()).hasAssets);
  EXPECT_EQ(awaitTask(live.ssoRedirect("https://example.org/account")), "https://example.org/account");

  awaitTask(live.signOut());
  EXPECT_EQ(profile(live), signedOut);

  awaitTask(live.signIn(fixture.tokens().issueSignInToken("sam"), nullptr));
  EXPECT_EQ(profile(live), expectedProfile("sam@example.org", "Sam", "", false, "g-sam", true));
  EXPECT_FALSE(awaitTask(live.getBridgeSession()).hasAssets);
}

TEST_F(UserServiceClientLive, WithoutASessionNothingIsSignedInAndTheUsersServicesAreNone)
{
  fixture.configure(); // forgets the session
  EXPECT_EQ(profile(live), expectedProfile("", "", "", false, "", false));
  EXPECT_EQ(live.anonymousUserGuid(), "");
}

TEST_F(UserServiceClientLive, LexivanesErrorsReachTheCallerUnchanged)
{
  const std::function<Task<>()> calls[] = {
      [&] { return live.signIn("0123456789abcdef0123456789abcdef", nullptr); },
      [&] { return live.signInWithLink(session->createLink("zpx://sso?account=robin&token=" + std::string(32, 'a'))); },
      [&] { return live.validateSSO(session->createLink("zpx://library")); },
      [&] { return discardingValue(live.getData()); },
      [&] { return discardingValue(live.getBridgeSession()); },
      [&] { return live.setTermsOfUseFlag(true); },
  };
  LexivaneUserService lexivane;
  const std::function<Task<>()> direct[] = {
      [&] { return lexivane.signIn("0123456789abcdef0123456789abcdef", nullptr); },
      [&] { return lexivane.signIn(session->createLink("zpx://sso?account=robin&token=" + std::string(32, 'a'))); },
      [&] { return lexivane.validateSSO(session->createLink("zpx://library")); },
      [&] { return discardingValue(lexivane.getData()); },
      [&] { return discardingValue(lexivane.getBridgeSession()); },
      [&] { return lexivane.setTermsOfUseFlag(true); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    auto failure = [](const std::function<Task<>()>& call) -> std::string {
      try {
        awaitTask(call());
      } catch (const LexivaneError& error) {
        return std::to_string(static_cast<int>(error.kind())) + "/" + std::to_string(error.code()) + " " +
               error.message();
      }
      return "no error";
    };
    const std::string expected = failure(direct[i]);
    EXPECT_NE(expected, "no error") << i;
    EXPECT_EQ(failure(calls[i]), expected) << i;
  }
}

TEST_F(UserServiceClientLive, SingleSignOnLinkIsValidatedThenSignsIn)
{
  const auto link = session->createLink(fixture.tokens().issueSSOLink("robin", false));
  EXPECT_FALSE(live.isLinkForCurrentUser(link));
  awaitTask(live.validateSSO(link));
  EXPECT_TRUE(link->isSSOAuthorized());
  awaitTask(live.signInWithLink(link));
  EXPECT_EQ(live.getEmail(), "robin@example.org");
  EXPECT_TRUE(live.isLinkForCurrentUser(link));
}

TEST_F(UserServiceClientLive, ProgressCallbackAndHighlightersArePassedThrough)
{
  std::vector<ProgressEvent> progress;
  awaitTask(live.signIn(fixture.tokens().issueSignInToken("robin"),
                        [&](const ProgressEvent& event) { progress.push_back(event); }));
  EXPECT_EQ(progress, (std::vector<ProgressEvent>{ProgressStarted{}, ProgressUpdate{0.5}, ProgressFinished{}}));

  std::vector<std::string> labels;
  auto subscription = live.observeHighlighters().sink([&](const UserServiceClient::Highlighters& list) {
    labels.clear();
    for (const auto& highlighter : list)
      labels.push_back(highlighter->getLabel());
  });
  live.createHighlighter("Exam", JQHighlighterColorEnum{4}, false);
  EXPECT_EQ(labels, (std::vector<std::string>{"Main", "Review", "Exam", "Ana's notes"}));
}

} // namespace
