#include "platform/foundation/TestHooks.h"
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

#include <cstdlib>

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

// The demo's switch has the sign-in page fail the first times it opens, each with an
// error that says so and without using up a queued answer; the next one is served. Only
// a whole number switches it on.
TEST(DemoSignInPageSwitchTest, TheEnvironmentFailsTheFirstPagesOpened)
{
  struct Case {
    const char* value;
    int failures;
  };
  const Case cases[] = {{"2", 2}, {"1", 1}, {"0", 0}, {"", 0}, {"two", 0}, {"-1", 0}, {"1x", 0}, {" 1", 0}};
  struct Switch {
    ~Switch()
    {
      ::unsetenv("LEXIVANE_DEMO_SIGNIN_FAILURES");
      TestHooks::runBeforeEachTest();
    }
  } off;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LEXIVANE_DEMO_SIGNIN_FAILURES=") + c.value);
    ::setenv("LEXIVANE_DEMO_SIGNIN_FAILURES", c.value, 1);
    // Each case starts as a run does, with no failure taken yet.
    TestHooks::runBeforeEachTest();
    DemoServiceFixture fixture;
    const auto session = fixture.createSession();
    const auto address = *URL::parse(awaitTask(session->getLocations())->getSsoAuthUrl());
    DemoSignInPage::queueAccount("sam");
    for (int opened = 0; opened <= c.failures; ++opened) {
      int answers = 0;
      std::optional<URL> callback;
      std::optional<ASWebAuthenticationSessionError> error;
      ASWebAuthenticationSession web(address, "edition",
                                     [&](const std::optional<URL>& url,
                                         const std::optional<ASWebAuthenticationSessionError>& failure) {
                                       ++answers;
                                       callback = url;
                                       error = failure;
                                     });
      web.start();
      VirtualScheduler::current().runUntilIdle();
      ASSERT_EQ(answers, 1) << "opening " << opened;
      if (opened < c.failures) {
        EXPECT_FALSE(callback);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), Code::presentationContextInvalid);
        EXPECT_EQ(error->localizedDescription(), "The sign-in page could not be loaded.");
      } else {
        EXPECT_FALSE(error) << "the page served after the failures";
        ASSERT_TRUE(callback);
        EXPECT_NE(callback->absoluteString().find("access_token="), std::string::npos);
      }
    }
  }
}

} // namespace
