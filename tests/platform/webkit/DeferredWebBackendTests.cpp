// A web view whose engine starts when the view is first shown: nothing of the engine
// exists before, and what was asked of the view meanwhile reaches it in order.
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/webkit/DeferredWebBackend.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/WKScriptMessageHandler.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKWebView.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

class NoHandler : public WKScriptMessageHandler {
public:
  void userContentController(WKUserContentController&, const WKScriptMessage&) override {}
};

struct DeferredEngine : testing::Test {
  int starts = 0;
  FakeWebBackend* engine = nullptr;
  std::shared_ptr<WKWebViewConfiguration> configuration = std::make_shared<WKWebViewConfiguration>();
  std::shared_ptr<WKWebView> webView = makeWebView(NSRect(0, 0, 300, 200), configuration,
                                                   std::make_unique<DeferredWebBackend>([this] {
                                                     ++starts;
                                                     auto made = std::make_unique<FakeWebBackend>();
                                                     engine = made.get();
                                                     return made;
                                                   }));
  // Stands for a window: under test no window reaches the screen, so the container's
  // own widget is shown.
  std::shared_ptr<NSView> container = make<NSView>(NSRect(0, 0, 400, 300));

  void show() { container->widget().show(); }
};

TEST_F(DeferredEngine, StartsWhenFirstShownAndThenRunsWhatWasAskedInOrder)
{
  configuration->userContentController->add(std::make_shared<NoHandler>(), "report");
  webView->load(URLRequest(*URL::parse("https://service.example/first")));
  webView->evaluateJavaScript("early()");
  webView->load(URLRequest(*URL::parse("https://service.example/second")));
  webView->setMagnification(1.5);
  bool answered = false;
  webView->evaluateJavaScript("later()", [&](const auto&, const auto&) { answered = true; });
  container->addSubview(webView);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(starts, 0) << "a view in a window that is not shown started its engine";
  EXPECT_FALSE(webView->isLoading());

  show();
  ASSERT_EQ(starts, 1);
  ASSERT_TRUE(engine);
  ASSERT_EQ(engine->loads().size(), 2U);
  EXPECT_EQ(engine->loads()[0].url.absoluteString(), "https://service.example/first");
  EXPECT_EQ(engine->loads()[1].url.absoluteString(), "https://service.example/second");
  EXPECT_EQ(engine->evaluatedScripts(), (std::vector<std::string>{"early()", "later()"}));
  EXPECT_EQ(engine->magnification(), 1.5);
  EXPECT_EQ(engine->installedHandlerNames(), std::vector<std::string>{"report"});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(answered) << "a script asked before the engine started got no answer";
  EXPECT_EQ(webView->url()->absoluteString(), "https://service.example/second");

  // Shown again (hidden in between): the engine that runs stays.
  webView->setHidden(true);
  webView->setHidden(false);
  webView->load(URLRequest(*URL::parse("https://service.example/third")));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(engine->loads().size(), 3U);
}

TEST_F(DeferredEngine, AHiddenViewInAShownWindowWaitsUntilItIsShown)
{
  container->addSubview(webView);
  webView->setHidden(true);
  show();
  EXPECT_EQ(starts, 0);
  webView->setHidden(false);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(webView->content().findChild<QWidget*>()) << "the engine's widget is inside the view";
}

TEST_F(DeferredEngine, AViewNeverShownGoesWithoutAnEngine)
{
  webView->load(URLRequest(*URL::parse("https://service.example/never")));
  webView.reset();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(starts, 0);
}

} // namespace
