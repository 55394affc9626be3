#include "platform/webkit/WKWebView.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/URLOpener.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKScriptMessage.h"
#include "platform/webkit/WKScriptMessageHandler.h"
#include "platform/webkit/detail/WebBackend.h"

#include <QWidget>

#include <cstdio>

namespace {

WebBackendFactory& installedFactory()
{
  static WebBackendFactory factory;
  return factory;
}

// What a build without a web engine shows: nothing loads, and every load fails.
class NoEngineBackend : public WebBackend {
public:
  std::unique_ptr<QWidget> makeWidget() override { return std::make_unique<QWidget>(); }
  void attach(WKWebView& view) override { view_ = &view; }
  void load(const URLRequest&) override
  {
    view_->navigationDidFail(NSError(NSURLErrorDomain, NSURLErrorUnsupportedURL, "No web engine is available."), true);
  }
  void evaluateJavaScript(const std::string&, WKWebView::EvaluationHandler completion) override
  {
    if (completion)
      completion(std::nullopt, NSError(NSURLErrorDomain, NSURLErrorUnsupportedURL, "No web engine is available."));
  }
  void setMagnification(double) override {}
  void userContentChanged() override {}

private:
  WKWebView* view_ = nullptr;
};

std::unique_ptr<WebBackend> makeBackend()
{
  if (runContext() == RunContext::test)
    return std::make_unique<FakeWebBackend>();
  if (installedFactory())
    return installedFactory()();
  return makeUnavailableWebBackend();
}

} // namespace

std::unique_ptr<WebBackend> makeUnavailableWebBackend() { return std::make_unique<NoEngineBackend>(); }

WebBackend::~WebBackend() = default;

void installWebBackendFactory(WebBackendFactory factory) { installedFactory() = std::move(factory); }

std::shared_ptr<WKWebView> makeWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration,
                                       std::unique_ptr<WebBackend> backend)
{
  std::shared_ptr<WKWebView> view(new WKWebView(frame, std::move(configuration), std::move(backend)));
  view->didMake();
  return view;
}

WKWebView::WKWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration)
    : WKWebView(frame, configuration ? std::move(configuration) : std::make_shared<WKWebViewConfiguration>(), makeBackend())
{
}

WKWebView::WKWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration, std::unique_ptr<WebBackend> backend)
    : NativeHostView(frame, backend->makeWidget()), configuration_(std::move(configuration)), backend_(std::move(backend))
{
  backend_->attach(*this);
  configuration_->userContentController->setChangeObserver([this] { backend_->userContentChanged(); });
  backend_->userContentChanged();
}

WKWebView::~WKWebView() { configuration_->userContentController->setChangeObserver(nullptr); }

std::shared_ptr<WKNavigation> WKWebView::load(const URLRequest& request)
{
  assertMainThread("WKWebView::load");
  pendingLoad_ = std::make_shared<WKNavigation>();
  auto navigation = pendingLoad_;
  backend_->load(request);
  return navigation;
}

void WKWebView::evaluateJavaScript(const std::string& script, EvaluationHandler completionHandler)
{
  assertMainThread("WKWebView::evaluateJavaScript");
  backend_->evaluateJavaScript(script, std::move(completionHandler));
}

void WKWebView::setMagnification(double magnification)
{
  magnification_ = magnification;
  backend_->setMagnification(magnification);
}

bool WKWebView::isAllowedNavigationScheme(const std::string& scheme)
{
  return scheme == "https" || scheme == "http" || scheme == "file" || scheme == "about" || scheme == pageMessageScheme;
}

WKNavigationActionPolicy WKWebView::decidePolicy(const URL& url, bool isMainFrame, WKNavigationType type)
{
  assertMainThread("WKWebView::decidePolicy");
  if (!isAllowedNavigationScheme(url.scheme())) {
    // A link the page cannot follow itself (mailto:, an application's scheme) goes to
    // the desktop the one way every outside address goes, whose rules decide.
    if (type == WKNavigationType::linkActivated)
      URLOpener::shared().open(url);
    else
      std::fprintf(stderr, "Web view: navigation to a \"%s\" address cancelled\n", url.scheme().c_str());
    return WKNavigationActionPolicy::cancel;
  }
  WKNavigationActionPolicy policy = WKNavigationActionPolicy::allow;
  if (auto delegate = navigationDelegate.lock()) {
    auto keepAlive = weak_from_this().lock();
    struct Decision {
      bool open = true;
      std::optional<WKNavigationActionPolicy> policy;
    };
    auto decision = std::make_shared<Decision>();
    const WKNavigationAction action{URLRequest(url), WKFrameInfo{isMainFrame, {}}, type};
    delegate->decidePolicyFor(*this, action, [decision](WKNavigationActionPolicy answer) {
      if (!decision->open || decision->policy)
        fatalError("A navigation policy was decided twice or after the delegate returned");
      decision->policy = answer;
    });
    decision->open = false;
    if (!decision->policy)
      fatalError("The navigation delegate returned without deciding the policy");
    policy = *decision->policy;
  }
  if (policy == WKNavigationActionPolicy::allow && isMainFrame)
    pendingURL_ = url;
  return policy;
}

void WKWebView::navigationDidStart()
{
  currentNavigation_ = pendingLoad_ ? std::exchange(pendingLoad_, nullptr) : std::make_shared<WKNavigation>();
  if (pendingURL_)
    url_ = std::exchange(pendingURL_, std::nullopt);
  auto navigation = currentNavigation_;
  if (auto delegate = navigationDelegate.lock())
    delegate->didStartProvisionalNavigation(*this, navigation);
}

void WKWebView::navigationDidFinish()
{
  auto navigation = currentNavigation_ ? std::exchange(currentNavigation_, nullptr) : std::make_shared<WKNavigation>();
  if (auto delegate = navigationDelegate.lock())
    delegate->didFinish(*this, navigation);
}

void WKWebView::navigationDidFail(const NSError& error, bool provisional)
{
  auto navigation = currentNavigation_ ? std::exchange(currentNavigation_, nullptr)
                                       : (pendingLoad_ ? std::exchange(pendingLoad_, nullptr) : std::make_shared<WKNavigation>());
  auto delegate = navigationDelegate.lock();
  if (!delegate)
    return;
  if (provisional)
    delegate->didFailProvisionalNavigation(*this, navigation, error);
  else
    delegate->didFail(*this, navigation, error);
}

void WKWebView::didReceiveScriptMessage(const std::string& name, const ScriptValue& body, bool isMainFrame,
                                        const std::string& origin)
{
  assertMainThread("WKWebView::didReceiveScriptMessage");
  const auto& controller = configuration_->userContentController;
  auto handler = controller->handler(name);
  if (!handler)
    return;
  WKScriptMessage message{name, body, WKFrameInfo{isMainFrame, WKSecurityOrigin::fromOriginText(origin)},
                          std::dynamic_pointer_cast<WKWebView>(weak_from_this().lock())};
  handler->userContentController(*controller, message);
}
