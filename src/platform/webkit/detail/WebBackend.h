#pragma once

#include "platform/foundation/URLRequest.h"
#include "platform/webkit/WKWebView.h"

#include <functional>
#include <memory>

class QWidget;

// The engine behind a WKWebView. It reports what the page does through the view's
// engine calls (decidePolicy, navigationDidStart, ...).
class WebBackend {
public:
  virtual ~WebBackend();

  // The widget the view shows; asked once, before attach.
  virtual std::unique_ptr<QWidget> makeWidget() = 0;
  virtual void attach(WKWebView& view) = 0;
  virtual void load(const URLRequest& request) = 0;
  virtual void evaluateJavaScript(const std::string& script, WKWebView::EvaluationHandler completion) = 0;
  virtual void setMagnification(double magnification) = 0;
  // The user scripts or handler names of the view's configuration changed.
  virtual void userContentChanged() = 0;
};

using WebBackendFactory = std::function<std::unique_ptr<WebBackend>()>;

// The engine the application's web views use; installed once at start-up. Under test
// every web view gets a FakeWebBackend whatever is installed.
void installWebBackendFactory(WebBackendFactory factory);

// The engine of a build without one: every load fails.
std::unique_ptr<WebBackend> makeUnavailableWebBackend();

// A web view over the engine given, in any run context: the engine's own tests.
std::shared_ptr<WKWebView> makeWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration,
                                       std::unique_ptr<WebBackend> backend);
