#pragma once

#include "platform/webkit/detail/WebBackend.h"

#include <functional>
#include <memory>
#include <vector>

// An engine that starts when its web view is first shown, not when a screen that may
// never show it makes the view: a web engine costs processes and tens of megabytes.
// Until then what the view asks (loads, scripts, zoom) waits and is handed over in the
// order asked; the view reports nothing of a page meanwhile.
class DeferredWebBackend : public WebBackend {
public:
  using Start = std::function<std::unique_ptr<WebBackend>()>;

  explicit DeferredWebBackend(Start start);
  ~DeferredWebBackend() override;

  bool started() const { return engine_ != nullptr; }
  // The engine once started, else null.
  WebBackend* engine() const { return engine_.get(); }

  std::unique_ptr<QWidget> makeWidget() override;
  void attach(WKWebView& view) override { view_ = &view; }
  void load(const URLRequest& request) override;
  void evaluateJavaScript(const std::string& script, WKWebView::EvaluationHandler completion) override;
  void setMagnification(double magnification) override;
  void userContentChanged() override;

private:
  class Host;
  void start();

  Start start_;
  std::unique_ptr<WebBackend> engine_;
  WKWebView* view_ = nullptr;
  Host* host_ = nullptr; // the view's widget, which outlives this
  std::vector<std::function<void(WebBackend&)>> pending_;
  double magnification_ = 1.0;
};
