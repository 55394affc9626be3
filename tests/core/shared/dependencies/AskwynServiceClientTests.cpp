#include "core/shared/dependencies/AskwynServiceClient.h"

#include "platform/dependencies/IssueReporting.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"
#include "support/lexivane/MockAskwynService.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing::StrictMock;

// The service's answer on a later turn, as Lexivane's comes.
Task<bool> answer(bool enabled)
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  co_return enabled;
}

Task<bool> failure(LexivaneError error)
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  throw error;
}

std::string outcomeOf(Task<bool> task)
{
  try {
    return awaitTask(std::move(task)) ? "true" : "false";
  } catch (const LexivaneError& error) {
    return "error " + std::to_string(error.code()) + " " + error.message();
  }
}

TEST(AskwynServiceClient, LiveValueAnswersFalseWithoutAUserAndAsksTheSignedInUsersService)
{
  const auto live = DependencyKey<AskwynServiceClient>::liveValue();
  DemoServiceFixture fixture;
  const auto brand = JQBrandKeyEnum{7};
  withExpectedIssues(0, [&] {
    EXPECT_EQ(outcomeOf(live.isAskwynEnabled(brand)), "false") << "no session";
    const auto session = fixture.createSession();
    ASSERT_TRUE(session);
    session->applicationStartup();
    EXPECT_EQ(outcomeOf(live.isAskwynEnabled(brand)), "false") << "signed out";
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
    const auto service = session->user()->askwynService();
    ASSERT_NE(service, nullptr);
    // Signed in, the live value asks the user's own service (answers of every kind are
    // covered with a mock below).
    for (const auto asked : {brand, JQBrandKeyEnum{0}})
      EXPECT_EQ(outcomeOf(live.isAskwynEnabled(asked)), outcomeOf(service->isAskwynEnabled(asked)));
  });
}

TEST(AskwynServiceClient, PassesTheBrandAndTheServicesAnswerOrErrorOnAndLooksTheServiceUpAtEachCall)
{
  auto service = std::make_shared<StrictMock<MockAskwynService>>();
  std::shared_ptr<AskwynService> signedIn = service;
  int lookups = 0;
  const auto client = askwynServiceClientAsking([&] {
    ++lookups;
    return signedIn;
  });

  EXPECT_CALL(*service, isAskwynEnabled(JQBrandKeyEnum{7})).WillOnce([](JQBrandKeyEnum) { return answer(true); });
  EXPECT_EQ(outcomeOf(client.isAskwynEnabled(JQBrandKeyEnum{7})), "true");
  EXPECT_CALL(*service, isAskwynEnabled(JQBrandKeyEnum{0})).WillOnce([](JQBrandKeyEnum) { return answer(false); });
  EXPECT_EQ(outcomeOf(client.isAskwynEnabled(JQBrandKeyEnum{0})), "false");
  EXPECT_CALL(*service, isAskwynEnabled(JQBrandKeyEnum{7})).WillOnce([](JQBrandKeyEnum) {
    return failure(LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, 503, "No internet connection"));
  });
  EXPECT_EQ(outcomeOf(client.isAskwynEnabled(JQBrandKeyEnum{7})), "error 503 No internet connection");

  signedIn = nullptr; // signed out: the strict service must not be asked
  EXPECT_EQ(outcomeOf(client.isAskwynEnabled(JQBrandKeyEnum{7})), "false");
  EXPECT_EQ(lookups, 4);
}

TEST(AskwynServiceClient, TheServiceOutlivesItsUserUntilItHasAnswered)
{
  auto service = std::make_shared<StrictMock<MockAskwynService>>();
  std::weak_ptr<MockAskwynService> watched = service;
  EXPECT_CALL(*service, isAskwynEnabled(JQBrandKeyEnum{3})).WillOnce([](JQBrandKeyEnum) { return answer(true); });
  std::shared_ptr<AskwynService> signedIn = std::move(service);
  const auto client = askwynServiceClientAsking([&] { return std::exchange(signedIn, nullptr); });
  auto pending = client.isAskwynEnabled(JQBrandKeyEnum{3});
  EXPECT_FALSE(watched.expired()) << "held while the answer is on its way";
  EXPECT_EQ(outcomeOf(std::move(pending)), "true");
  EXPECT_TRUE(watched.expired());
}

} // namespace
