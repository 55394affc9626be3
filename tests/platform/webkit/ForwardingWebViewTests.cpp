#include "platform/appkit/KitTestSupport.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/webkit/ForwardingWebView.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts the wheel events that reach the page's widget.
class WheelCounter : public QObject {
public:
  int wheels = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Wheel)
      ++wheels;
    return false;
  }
};

// A view that records the wheel events it gets.
class WheelSink : public FlippedView {
public:
  using FlippedView::FlippedView;
  void scrollWheel(const NSEvent&) override { ++wheels; }
  int wheels = 0;
};

struct ForwardingFixture : testing::Test {
  std::shared_ptr<NSWindow> window = makeTestWindow({400, 300});
  std::shared_ptr<NSScrollView> scrollView = make<NSScrollView>(NSRect{0, 0, 400, 300});
  std::shared_ptr<FlippedView> page = make<FlippedView>(NSRect{0, 0, 400, 1000});
  WheelCounter counter;

  ForwardingFixture()
  {
    scrollView->setDocumentView(page);
    window->contentView()->addSubview(scrollView);
  }

  // A web view near the top of the long page, its page widget watched.
  template <class View>
  std::shared_ptr<View> placeWebView()
  {
    auto webView = make<View>(NSRect{20, 20, 300, 200}, std::make_shared<WKWebViewConfiguration>());
    page->addSubview(webView);
    webView->content().installEventFilter(&counter);
    return webView;
  }

  CGFloat scrolled() const { return scrollView->contentView()->bounds().origin.y; }
};

TEST_F(ForwardingFixture, WheelEventsOverTheWebViewScrollTheEnclosingScrollViewAndNeverThePage)
{
  auto webView = placeWebView<ForwardingWebView>();
  TestEvents::scroll(*webView, {100, 100}, NSEventPhase::changed, 0, -30);
  EXPECT_EQ(scrolled(), 30) << "the page around the web view moved down";
  EXPECT_EQ(counter.wheels, 0) << "the web page saw no wheel";
}

TEST_F(ForwardingFixture, APlainWebViewGivesTheWheelToItsPageFirst)
{
  auto webView = placeWebView<WKWebView>();
  TestEvents::scroll(*webView, {100, 100}, NSEventPhase::changed, 0, -30);
  EXPECT_GE(counter.wheels, 1);
}

TEST_F(ForwardingFixture, WithoutAScrollViewTheNextResponderGetsTheWheel)
{
  auto sink = make<WheelSink>(NSRect{0, 0, 400, 300});
  window->contentView()->addSubview(sink);
  auto webView = make<ForwardingWebView>(NSRect{10, 10, 200, 100}, std::make_shared<WKWebViewConfiguration>());
  sink->addSubview(webView);
  webView->content().installEventFilter(&counter);
  TestEvents::scroll(*webView, {50, 50}, NSEventPhase::changed, 0, -3);
  EXPECT_EQ(sink->wheels, 1);
  EXPECT_EQ(counter.wheels, 0);
}

} // namespace
