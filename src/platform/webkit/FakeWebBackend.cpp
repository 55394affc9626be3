#include "platform/webkit/FakeWebBackend.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <QWidget>

#include <algorithm>

FakeWebBackend& FakeWebBackend::of(const WKWebView& view) { return dynamic_cast<FakeWebBackend&>(view.backend()); }

std::unique_ptr<QWidget> FakeWebBackend::makeWidget() { return std::make_unique<QWidget>(); }

void FakeWebBackend::load(const URLRequest& request)
{
  loads_.push_back(request);
  std::weak_ptr<bool> alive = alive_;
  const URL url = request.url;
  MainScheduler::main().post([this, alive, url] {
    if (alive.expired())
      return;
    if (view_->decidePolicy(url, true, WKNavigationType::other) != WKNavigationActionPolicy::allow)
      return;
    supersede();
    navigating_ = true;
    view_->navigationDidStart();
  });
}

WKNavigationActionPolicy FakeWebBackend::simulateNavigation(const URL& url, bool isMainFrame, WKNavigationType type)
{
  assertMainThread("FakeWebBackend::simulateNavigation");
  const auto policy = view_->decidePolicy(url, isMainFrame, type);
  if (policy == WKNavigationActionPolicy::allow && isMainFrame) {
    supersede();
    navigating_ = true;
    view_->navigationDidStart();
  }
  return policy;
}

void FakeWebBackend::simulateFinish()
{
  if (!navigating_)
    return;
  navigating_ = false;
  view_->navigationDidFinish();
}

void FakeWebBackend::simulateFail(long code, bool provisional)
{
  navigating_ = false;
  view_->navigationDidFail(NSError(NSURLErrorDomain, code, "The page could not be loaded (" + std::to_string(code) + ")."),
                           provisional);
}

void FakeWebBackend::simulateScriptMessage(const std::string& name, const ScriptValue& body, bool isMainFrame,
                                           const std::string& origin)
{
  // A page can post only to the names the engine defined for it.
  if (std::find(installedHandlers_.begin(), installedHandlers_.end(), name) == installedHandlers_.end())
    return;
  view_->didReceiveScriptMessage(name, body, isMainFrame, origin);
}

void FakeWebBackend::evaluateJavaScript(const std::string& script, WKWebView::EvaluationHandler completion)
{
  evaluated_.push_back(script);
  Result result;
  if (!results_.empty()) {
    result = std::move(results_.front());
    results_.pop_front();
  } else {
    result.value = ScriptValue();
  }
  if (!completion)
    return;
  std::weak_ptr<bool> alive = alive_;
  MainScheduler::main().post([alive, completion = std::move(completion), result = std::move(result)] {
    if (!alive.expired())
      completion(result.value, result.error);
  });
}

void FakeWebBackend::userContentChanged()
{
  const auto& controller = view_->configuration()->userContentController;
  installedScripts_ = controller->userScripts();
  installedHandlers_ = controller->handlerNames();
}

void FakeWebBackend::supersede()
{
  if (!navigating_)
    return;
  navigating_ = false;
  view_->navigationDidFail(NSError(NSURLErrorDomain, NSURLErrorCancelled, "cancelled"), true);
}
