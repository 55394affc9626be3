#pragma once

#include "platform/foundation/NSError.h"
#include "platform/webkit/WKNavigation.h"

#include <functional>
#include <memory>

class WKWebView;

// What a web view asks and tells about its navigations, on the main thread. The
// decision handler must be called before decidePolicyFor returns.
class WKNavigationDelegate {
public:
  using DecisionHandler = std::function<void(WKNavigationActionPolicy)>;
  virtual ~WKNavigationDelegate() = default;

  virtual void decidePolicyFor(WKWebView&, const WKNavigationAction&, const DecisionHandler& decisionHandler)
  {
    decisionHandler(WKNavigationActionPolicy::allow);
  }
  virtual void didStartProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&) {}
  virtual void didFinish(WKWebView&, const std::shared_ptr<WKNavigation>&) {}
  virtual void didFail(WKWebView&, const std::shared_ptr<WKNavigation>&, const NSError&) {}
  virtual void didFailProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&, const NSError&) {}
};

// Window, alert and panel requests of pages: nothing is answered.
class WKUIDelegate {
public:
  virtual ~WKUIDelegate() = default;
};
