#include "platform/foundation/URL.h"
#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/webkit/ASWebAuthenticationSession.h"
#include "platform/webkit/ASWebAuthenticationTestBackend.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Code = ASWebAuthenticationSessionError::Code;

class DemoSignInPageTest : public testing::Test {
protected:
  void SetUp() override { session = fixture.createSession(); }

  // Starts a web sign-in at the service's sign-in address and runs it to its answer.
  void runWebSignIn()
  {
    const auto locations = awaitTask(session->getLocations());
    web = std::make_unique<ASWebAuthenticationSession>(
        *URL::parse(locations->getSsoAuthUrl()), "edition",
        [this](const std::optional<URL>& url, const std::optional<ASWebAuthenticationSessionError>& error) {
          ++answers;
          callback = url;
          if (error)
            code = error->code();
        });
    web->start();
    VirtualScheduler::current().runUntilIdle();
  }

  std::string accessToken() const
  {
    for (const auto& item : callback->queryItems())
      if (item.name == "access_token")
        return item.value.value_or("");
    return "";
  }

  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
  std::unique_ptr<ASWebAuthenticationSession> web;
  int answers = 0;
  std::optional<URL> callback;
  std::optional<Code> code;
};

TEST_F(DemoSignInPageTest, ChosenAccountSignsInThroughTheCallbackToken)
{
  DemoSignInPage::queueAccount("sam");
  runWebSignIn();
  ASSERT_EQ(answers, 1);
  ASSERT_TRUE(callback);
  EXPECT_EQ(callback->scheme(), "edition");
  EXPECT_EQ(callback->host(), "libravo");

  LexivaneUserService service;
  EXPECT_FALSE(service.isSignedIn());
  awaitTask(service.signIn(accessToken(), nullptr));
  EXPECT_TRUE(service.isSignedIn());
  EXPECT_EQ(service.email(), "sam@example.org");
}

TEST_F(DemoSignInPageTest, CancelAnswersCanceledLogin)
{
  DemoSignInPage::queueCancel();
  runWebSignIn();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(callback);
  EXPECT_EQ(code, Code::canceledLogin);
}

TEST_F(DemoSignInPageTest, UnknownAccountFailsWithoutAToken)
{
  DemoSignInPage::queueAccount("nobody");
  runWebSignIn();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(callback);
  EXPECT_EQ(code, Code::presentationContextInvalid);
}

TEST_F(DemoSignInPageTest, WithoutAnAnswerThePageWaitsUntilCancelled)
{
  runWebSignIn();
  EXPECT_EQ(answers, 0);
  web->cancel();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(code, Code::canceledLogin);
}

TEST_F(DemoSignInPageTest, PageOfAShutDownSessionGivesNoToken)
{
  DemoSignInPage::queueAccount("robin");
  session->applicationShutdown();
  runWebSignIn();
  EXPECT_FALSE(callback);
  EXPECT_EQ(code, Code::presentationContextInvalid);
}

} // namespace
