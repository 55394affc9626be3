#include "platform/appkit/views/make.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKScriptMessage.h"
#include "platform/webkit/WKScriptMessageHandler.h"
#include "platform/webkit/WKWebView.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class RecordingDelegate : public WKNavigationDelegate {
public:
  std::vector<std::string> events;
  std::function<WKNavigationActionPolicy(const WKNavigationAction&)> policy = [](const auto&) {
    return WKNavigationActionPolicy::allow;
  };
  bool answerLate = false;
  DecisionHandler kept;

  void decidePolicyFor(WKWebView&, const WKNavigationAction& action, const DecisionHandler& decisionHandler) override
  {
    events.push_back("decide " + action.request.url.absoluteString() + (action.targetFrame->isMainFrame ? "" : " (frame)"));
    if (answerLate) {
      kept = decisionHandler;
      return;
    }
    decisionHandler(policy(action));
  }
  void didStartProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&) override { events.push_back("start"); }
  void didFinish(WKWebView&, const std::shared_ptr<WKNavigation>&) override { events.push_back("finish"); }
  void didFail(WKWebView&, const std::shared_ptr<WKNavigation>&, const NSError& error) override
  {
    events.push_back("fail " + std::to_string(error.code()));
  }
  void didFailProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&, const NSError& error) override
  {
    events.push_back("fail provisional " + std::to_string(error.code()));
  }
};

class RecordingHandler : public WKScriptMessageHandler {
public:
  std::vector<WKScriptMessage> messages;
  void userContentController(WKUserContentController&, const WKScriptMessage& message) override
  {
    messages.push_back(message);
  }
};

struct WebViewFixture : testing::Test {
  std::shared_ptr<WKWebViewConfiguration> configuration = std::make_shared<WKWebViewConfiguration>();
  std::shared_ptr<WKWebView> webView = make<WKWebView>(NSRect(0, 0, 300, 200), configuration);
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  FakeWebBackend& fake = FakeWebBackend::of(*webView);

  WebViewFixture() { webView->navigationDelegate = delegate; }
  static URL url(const char* text)
  {
    const auto parsed = URL::parse(text);
    if (!parsed)
      throw std::invalid_argument(text);
    return *parsed;
  }
};

} // namespace

TEST_F(WebViewFixture, ALoadAsksThePolicyThenStartsAndFinishes)
{
  const auto navigation = webView->load(URLRequest(url("https://service.example/explore")));
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(delegate->events.empty()); // never inside load
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"decide https://service.example/explore", "start"}));
  EXPECT_EQ(webView->url()->absoluteString(), "https://service.example/explore");
  EXPECT_TRUE(webView->isLoading());
  fake.simulateFinish();
  EXPECT_EQ(delegate->events.back(), "finish");
  EXPECT_FALSE(webView->isLoading());
  ASSERT_EQ(fake.loads().size(), 1u);
  EXPECT_EQ(fake.loads()[0].timeoutInterval, 60);
}

TEST_F(WebViewFixture, ASupersededNavigationFailsWithTheCancellationCode)
{
  webView->load(URLRequest(url("https://service.example/book/1")));
  webView->load(URLRequest(url("https://service.example/book/2")));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"decide https://service.example/book/1", "start", "decide https://service.example/book/2",
                                      "fail provisional " + std::to_string(NSURLErrorCancelled), "start"}));
  fake.simulateNavigation(url("https://service.example/book/3"), true);
  EXPECT_EQ(delegate->events.back(), "start");
  EXPECT_EQ(delegate->events[delegate->events.size() - 2], "fail provisional -999");
  fake.simulateFail(NSURLErrorNotConnectedToInternet, false);
  EXPECT_EQ(delegate->events.back(), "fail -1009");
}

TEST_F(WebViewFixture, SchemesOutsideTheAllowedOnesAreCancelledBeforeTheDelegate)
{
  struct Case {
    const char* address;
    bool mainFrame;
    WKNavigationActionPolicy policy;
    bool asked;
  };
  const Case cases[] = {
      {"https://service.example/a", true, WKNavigationActionPolicy::allow, true},
      {"http://service.example/a", false, WKNavigationActionPolicy::allow, true},
      {"file:///demo/page.html", true, WKNavigationActionPolicy::allow, true},
      {"about:blank", false, WKNavigationActionPolicy::allow, true},
      {"emitmessage://%7B%7D", true, WKNavigationActionPolicy::allow, true},
      {"javascript:alert(1)", true, WKNavigationActionPolicy::cancel, false},
      {"data:text/html,hi", true, WKNavigationActionPolicy::cancel, false},
      {"zpx://book/9780000000000", true, WKNavigationActionPolicy::cancel, false},
      {"mailto:someone@example.org", false, WKNavigationActionPolicy::cancel, false},
      {"ftp://files.example/x", true, WKNavigationActionPolicy::cancel, false},
  };
  for (const auto& c : cases) {
    delegate->events.clear();
    EXPECT_EQ(fake.simulateNavigation(url(c.address), c.mainFrame), c.policy) << c.address;
    EXPECT_EQ(!delegate->events.empty(), c.asked) << c.address;
  }
  // The delegate's own cancel is kept: a main-frame navigation it cancels does not start.
  delegate->policy = [](const WKNavigationAction& action) {
    return action.request.url.scheme() == "emitmessage" ? WKNavigationActionPolicy::cancel : WKNavigationActionPolicy::allow;
  };
  delegate->events.clear();
  EXPECT_EQ(fake.simulateNavigation(url("emitmessage://%7B%22message%22%3A%22user%3Asignout%22%7D"), true),
            WKNavigationActionPolicy::cancel);
  EXPECT_EQ(delegate->events.size(), 1u);
  EXPECT_EQ(webView->url()->absoluteString(), "emitmessage://%7B%7D"); // the page stays where it was
}

TEST_F(WebViewFixture, FollowedLinksThePageCannotOpenGoThroughTheURLOpener)
{
  EXPECT_EQ(fake.simulateNavigation(url("mailto:ana@example.org?attach=/etc/passwd&subject=Hi"), false),
            WKNavigationActionPolicy::cancel);
  EXPECT_EQ(fake.simulateNavigation(url("zpx://book/9780000000000"), true), WKNavigationActionPolicy::cancel);
  EXPECT_EQ(fake.simulateNavigation(url("mailto:bo@example.org"), true, WKNavigationType::other),
            WKNavigationActionPolicy::cancel);
  EXPECT_TRUE(delegate->events.empty()) << "the delegate is never asked";
  const auto& opener = TestURLOpener::shared();
  EXPECT_EQ(opener.openedURLs(), std::vector<URL>{url("mailto:ana@example.org?subject=Hi")});
  EXPECT_EQ(opener.refusedURLs(), std::vector<URL>{url("zpx://book/9780000000000")});
}

TEST_F(WebViewFixture, ADecisionLeftForLaterIsAProgrammingError)
{
  delegate->answerLate = true;
  EXPECT_THROW(fake.simulateNavigation(url("https://service.example/"), true), FatalErrorRaised);
  EXPECT_THROW(delegate->kept(WKNavigationActionPolicy::allow), FatalErrorRaised);
}

TEST_F(WebViewFixture, MessagesCarryTheirFrameAndOriginAndReachOnlyLiveHandlers)
{
  auto handler = std::make_shared<RecordingHandler>();
  configuration->userContentController->add(handler, "goToCFI");
  configuration->userContentController->addUserScript(
      WKUserScript("window.JQT = {};", WKUserScriptInjectionTime::atDocumentEnd, true));
  EXPECT_EQ(fake.installedHandlerNames(), std::vector<std::string>{"goToCFI"});
  ASSERT_EQ(fake.installedScripts().size(), 1u);
  EXPECT_TRUE(fake.installedScripts()[0].isForMainFrameOnly);

  fake.simulateScriptMessage("goToCFI", "epubcfi(/6/4)", true, "https://service.example");
  fake.simulateScriptMessage("goToCFI", 12, false, "https://service.example");
  fake.simulateScriptMessage("goToCFI", "epubcfi(/6/8)", true, "https://evil.example:8443");
  fake.simulateScriptMessage("done", "", true, "https://service.example"); // no such handler
  ASSERT_EQ(handler->messages.size(), 3u);
  EXPECT_EQ(*handler->messages[0].body.stringValue(), "epubcfi(/6/4)");
  EXPECT_TRUE(handler->messages[0].frameInfo.isMainFrame);
  EXPECT_EQ(handler->messages[0].frameInfo.securityOrigin, (WKSecurityOrigin{"https", "service.example", 443}));
  EXPECT_EQ(handler->messages[0].webView.lock(), webView);
  EXPECT_FALSE(handler->messages[1].frameInfo.isMainFrame);
  EXPECT_EQ(handler->messages[1].body.numberValue(), 12);
  EXPECT_EQ(handler->messages[2].frameInfo.securityOrigin.host, "evil.example");
  EXPECT_EQ(handler->messages[2].frameInfo.securityOrigin.port, 8443);
  EXPECT_NE(handler->messages[2].frameInfo.securityOrigin, handler->messages[0].frameInfo.securityOrigin);

  // Held weakly: a handler whose owner is gone receives nothing and keeps nothing alive.
  std::weak_ptr<RecordingHandler> weak = handler;
  handler.reset();
  EXPECT_TRUE(weak.expired());
  fake.simulateScriptMessage("goToCFI", "x", true, "https://service.example");
}

TEST_F(WebViewFixture, HandlersAreOnePerNameAndCanBeRemovedAndAddedAgain)
{
  auto handler = std::make_shared<RecordingHandler>();
  auto& controller = *configuration->userContentController;
  controller.add(handler, "done");
  EXPECT_THROW(controller.add(handler, "done"), std::invalid_argument);
  controller.removeScriptMessageHandler("done");
  controller.removeAllUserScripts();
  EXPECT_TRUE(fake.installedHandlerNames().empty());
  controller.add(handler, "done");
  fake.simulateScriptMessage("done", "", true, "https://service.example");
  EXPECT_EQ(handler->messages.size(), 1u);
}

TEST_F(WebViewFixture, ScriptsAreRecordedAndAnsweredOnALaterTurn)
{
  webView->evaluateJavaScript("document.body.remove()");
  fake.queueScriptResult(ScriptValue(1200.0));
  std::optional<ScriptValue> result;
  webView->evaluateJavaScript("document.body.scrollHeight", [&](const auto& value, const auto&) { result = value; });
  EXPECT_FALSE(result);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(result->numberValue(), 1200);
  EXPECT_EQ(fake.evaluatedScripts(), (std::vector<std::string>{"document.body.remove()", "document.body.scrollHeight"}));
  webView->setMagnification(1.5);
  EXPECT_EQ(fake.magnification(), 1.5);
}

TEST(ScriptValueTest, KeepsTheTypesOfJSON)
{
  EXPECT_EQ(*ScriptValue::fromJSON("\"hi\"").stringValue(), "hi");
  EXPECT_EQ(ScriptValue::fromJSON("12.5").numberValue(), 12.5);
  EXPECT_EQ(ScriptValue::fromJSON("\"12\"").numberValue(), std::nullopt);
  EXPECT_TRUE(ScriptValue::fromJSON("null").isNull());
  EXPECT_TRUE(ScriptValue::fromJSON("{broken").isNull());
  EXPECT_EQ(ScriptValue::fromJSON("{\"a\":1}"), ScriptValue(ScriptValue::JSON{"{\"a\":1}"}));
}

TEST(WKSecurityOriginTest, ReadsOriginTexts)
{
  EXPECT_EQ(WKSecurityOrigin::fromOriginText("https://service.example"), (WKSecurityOrigin{"https", "service.example", 443}));
  EXPECT_EQ(WKSecurityOrigin::fromOriginText("http://localhost:8080"), (WKSecurityOrigin{"http", "localhost", 8080}));
  EXPECT_EQ(WKSecurityOrigin::fromOriginText("file://"), (WKSecurityOrigin{"file", "", 0}));
  EXPECT_EQ(WKSecurityOrigin::fromOriginText("null"), WKSecurityOrigin{});
  EXPECT_EQ(WKSecurityOrigin::fromOriginText("https://service.example/path"), WKSecurityOrigin{});
  EXPECT_EQ((WKSecurityOrigin{"https", "a.example", 443}).text(), "https://a.example");
  EXPECT_EQ((WKSecurityOrigin{"http", "a.example", 81}).text(), "http://a.example:81");
}
