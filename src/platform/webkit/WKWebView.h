#pragma once

#include "platform/appkit/views/detail/NativeHostView.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/URLRequest.h"
#include "platform/webkit/ScriptValue.h"
#include "platform/webkit/WKNavigation.h"
#include "platform/webkit/WKWebViewConfiguration.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class WKNavigationDelegate;
class WKUIDelegate;
class WebBackend;

// A view that shows web pages. The engine behind it is the desktop's web engine in the
// application and FakeWebBackend under test, so no test starts a web engine.
//
// Navigations to schemes other than http, https, file, about and the page-message
// scheme "emitmessage" are cancelled before the delegate is asked; a followed link of
// another scheme is handed to URLOpener, whose rules decide whether the desktop opens
// it. A navigation that is superseded before it finishes fails with NSURLErrorCancelled.
class WKWebView : public detail::NativeHostView {
public:
  using EvaluationHandler = std::function<void(const std::optional<ScriptValue>& result, const std::optional<NSError>& error)>;

  WKWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration);
  ~WKWebView() override;

  const std::shared_ptr<WKWebViewConfiguration>& configuration() const { return configuration_; }

  std::shared_ptr<WKNavigation> load(const URLRequest& request);
  // Runs the script in the page's main frame; the handler, if any, gets its value or
  // error on a later turn.
  void evaluateJavaScript(const std::string& script, EvaluationHandler completionHandler = {});

  // Accepted for the record; swiping has no effect here.
  bool allowsBackForwardNavigationGestures = false;
  double magnification() const { return magnification_; }
  void setMagnification(double magnification);

  std::weak_ptr<WKNavigationDelegate> navigationDelegate;
  std::weak_ptr<WKUIDelegate> uiDelegate;

  // The page shown or being loaded.
  const std::optional<URL>& url() const { return url_; }
  bool isLoading() const { return currentNavigation_ != nullptr; }

  static bool isAllowedNavigationScheme(const std::string& scheme);
  static constexpr const char* pageMessageScheme = "emitmessage";

  // For engines: report what the page does. Each runs the delegate synchronously.
  WKNavigationActionPolicy decidePolicy(const URL& url, bool isMainFrame, WKNavigationType type);
  void navigationDidStart();
  void navigationDidFinish();
  void navigationDidFail(const NSError& error, bool provisional);
  void didReceiveScriptMessage(const std::string& name, const ScriptValue& body, bool isMainFrame,
                               const std::string& origin);

  WebBackend& backend() const { return *backend_; }

private:
  friend std::shared_ptr<WKWebView> makeWebView(NSRect, std::shared_ptr<WKWebViewConfiguration>, std::unique_ptr<WebBackend>);
  WKWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration, std::unique_ptr<WebBackend> backend);

  std::shared_ptr<WKWebViewConfiguration> configuration_;
  std::unique_ptr<WebBackend> backend_;
  std::shared_ptr<WKNavigation> currentNavigation_;
  std::shared_ptr<WKNavigation> pendingLoad_;
  std::optional<URL> pendingURL_;
  std::optional<URL> url_;
  double magnification_ = 1.0;
};
