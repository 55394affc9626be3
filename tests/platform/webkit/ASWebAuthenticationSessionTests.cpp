#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/URL.h"
#include "platform/webkit/ASWebAuthenticationPage.h"
#include "platform/webkit/ASWebAuthenticationSession.h"
#include "platform/webkit/ASWebAuthenticationTestBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Code = ASWebAuthenticationSessionError::Code;
using Kind = ASWebAuthenticationTestBackend::Call::Kind;

// What the page for the "probe" scheme was given, and whether it is still open.
struct Probe {
  std::optional<ASWebAuthenticationPage::Request> request;
  ASWebAuthenticationPage::Completion complete;
  int open = 0;
};

class ProbePage : public ASWebAuthenticationPage {
public:
  explicit ProbePage(Probe& probe) : probe_(probe) { ++probe_.open; }
  ~ProbePage() override { --probe_.open; }

private:
  Probe& probe_;
};

struct Outcome {
  std::optional<std::string> url;
  std::optional<Code> code;
};

class WebAuthenticationTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASWebAuthenticationPage::registerPage("Probe", [this](const ASWebAuthenticationPage::Request& request,
                                                          ASWebAuthenticationPage::Completion complete) {
      probe.request = request;
      probe.complete = std::move(complete);
      return std::make_unique<ProbePage>(probe);
    });
  }

  std::unique_ptr<ASWebAuthenticationSession> makeSession(const std::string& address = "probe:signin")
  {
    return std::make_unique<ASWebAuthenticationSession>(
        *URL::parse(address), "edition",
        [this](const std::optional<URL>& url, const std::optional<ASWebAuthenticationSessionError>& error) {
          outcomes.push_back({url ? std::optional(url->absoluteString()) : std::nullopt,
                              error ? std::optional(error->code()) : std::nullopt});
        });
  }

  static URL callback() { return *URL::parse("edition://libravo?access_token=abc"); }

  Probe probe;
  std::vector<Outcome> outcomes;
};

TEST_F(WebAuthenticationTest, PageAnswerArrivesOnceOnALaterTurn)
{
  auto session = makeSession();
  session->prefersEphemeralWebBrowserSession = true;
  EXPECT_TRUE(session->start());
  ASSERT_TRUE(probe.request);
  EXPECT_EQ(probe.request->callbackURLScheme, "edition");
  EXPECT_TRUE(probe.request->prefersEphemeralWebBrowserSession);

  probe.complete(callback(), std::nullopt);
  probe.complete(std::nullopt, ASWebAuthenticationSessionError(Code::canceledLogin));
  EXPECT_TRUE(outcomes.empty());
  VirtualScheduler::current().runUntilIdle();

  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].url, "edition://libravo?access_token=abc");
  EXPECT_FALSE(outcomes[0].code);
  EXPECT_EQ(probe.open, 0) << "the page closes once the session has its answer";
  EXPECT_FALSE(session->start()) << "a session starts once";
}

TEST_F(WebAuthenticationTest, CancelClosesThePageAndReportsCanceledLogin)
{
  auto session = makeSession();
  session->start();
  session->cancel();
  EXPECT_EQ(probe.open, 0);
  probe.complete(callback(), std::nullopt); // too late: the cancel decided
  session->cancel();
  VirtualScheduler::current().runUntilIdle();

  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].url);
  EXPECT_EQ(outcomes[0].code, Code::canceledLogin);
  const auto& calls = ASWebAuthenticationTestBackend::calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::start);
  EXPECT_EQ(calls[0].url, "probe:signin");
  EXPECT_EQ(calls[1].kind, Kind::cancel);
  EXPECT_EQ(calls[2].kind, Kind::cancel);
}

TEST_F(WebAuthenticationTest, CancelBeforeStartDoesNothing)
{
  auto session = makeSession();
  session->cancel();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(session->start());
  EXPECT_EQ(probe.open, 1);
}

TEST_F(WebAuthenticationTest, ReplacedSessionClosesItsPageWithoutCallingBack)
{
  auto session = makeSession();
  session->start();
  probe.complete(callback(), std::nullopt);
  session = makeSession(); // the caller replaces it without cancelling
  EXPECT_EQ(probe.open, 0);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(outcomes.empty());

  session->start();
  probe.complete(callback(), std::nullopt);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(WebAuthenticationTest, ScriptedAnswersTakeThePlaceOfThePage)
{
  ASWebAuthenticationTestBackend::queueAnswer(callback());
  ASWebAuthenticationTestBackend::queueAnswer(ASWebAuthenticationSessionError(Code::presentationContextNotProvided));
  auto first = makeSession();
  auto second = makeSession();
  first->start();
  second->start();
  EXPECT_FALSE(probe.request) << "no page opens for a scripted answer";
  VirtualScheduler::current().runUntilIdle();

  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].url, "edition://libravo?access_token=abc");
  EXPECT_EQ(outcomes[1].code, Code::presentationContextNotProvided);
}

TEST_F(WebAuthenticationTest, SchemeWithoutAPageFailsRatherThanHanging)
{
  auto session = makeSession("https://example.org/signin");
  EXPECT_TRUE(session->start());
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, Code::presentationContextInvalid);
}

} // namespace
