#pragma once

#include "platform/webkit/detail/WebBackend.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The web engine under test: it loads nothing, records what the view asked, and lets a
// test play the page's part. A load asks the policy and starts its navigation on the
// next turn; a load or navigation that replaces an unfinished one fails that one with
// NSURLErrorCancelled first.
class FakeWebBackend : public WebBackend {
public:
  // The fake behind a web view (every web view has one under test).
  static FakeWebBackend& of(const WKWebView& view);

  const std::vector<URLRequest>& loads() const { return loads_; }
  const std::vector<std::string>& evaluatedScripts() const { return evaluated_; }
  // The user scripts and handler names the page gets, as the engine last installed them.
  const std::vector<WKUserScript>& installedScripts() const { return installedScripts_; }
  const std::vector<std::string>& installedHandlerNames() const { return installedHandlers_; }
  double magnification() const { return magnification_; }

  // A navigation the page starts (link, redirect, frame). Answers the policy the view
  // applied; an allowed main-frame navigation becomes the current one and starts.
  WKNavigationActionPolicy simulateNavigation(const URL& url, bool isMainFrame,
                                              WKNavigationType type = WKNavigationType::linkActivated);
  void simulateFinish();
  // Provisional unless the page had been committed.
  void simulateFail(long code, bool provisional = true);
  void simulateScriptMessage(const std::string& name, const ScriptValue& body, bool isMainFrame,
                             const std::string& origin);
  // The next evaluateJavaScript answers this (else null).
  void queueScriptResult(ScriptValue value) { results_.push_back({std::move(value), std::nullopt}); }
  void queueScriptError(NSError error) { results_.push_back({std::nullopt, std::move(error)}); }

  std::unique_ptr<QWidget> makeWidget() override;
  void attach(WKWebView& view) override { view_ = &view; }
  void load(const URLRequest& request) override;
  void evaluateJavaScript(const std::string& script, WKWebView::EvaluationHandler completion) override;
  void setMagnification(double magnification) override { magnification_ = magnification; }
  void userContentChanged() override;

private:
  void supersede();

  WKWebView* view_ = nullptr;
  std::vector<URLRequest> loads_;
  std::vector<std::string> evaluated_;
  std::vector<WKUserScript> installedScripts_;
  std::vector<std::string> installedHandlers_;
  double magnification_ = 1.0;
  bool navigating_ = false;
  struct Result {
    std::optional<ScriptValue> value;
    std::optional<NSError> error;
  };
  std::deque<Result> results_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
