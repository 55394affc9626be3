#include "platform/webkit/ForwardingWebView.h"

#include "platform/foundation/MainThread.h"

ForwardingWebView::ForwardingWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration)
    : WKWebView(frame, std::move(configuration))
{
}

ForwardingWebView::ForwardingWebView(const NSCoder&)
    : ForwardingWebView(NSZeroRect, std::make_shared<WKWebViewConfiguration>())
{
}

ForwardingWebView::~ForwardingWebView() = default;

void ForwardingWebView::scrollWheel(const NSEvent& event)
{
  assertMainThread("ForwardingWebView::scrollWheel");
  if (auto scrollView = enclosingScrollView())
    scrollView->scrollWheel(event);
  else if (auto next = nextResponder())
    next->scrollWheel(event);
}
