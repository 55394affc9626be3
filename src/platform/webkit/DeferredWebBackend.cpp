#include "platform/webkit/DeferredWebBackend.h"

#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>

#include <utility>

// Holds the engine's widget once there is one, filling it.
class DeferredWebBackend::Host : public QWidget {
public:
  std::function<void()> firstShown;
  QWidget* content = nullptr;

protected:
  void showEvent(QShowEvent* event) override
  {
    QWidget::showEvent(event);
    if (auto shown = std::exchange(firstShown, nullptr))
      shown();
  }
  void resizeEvent(QResizeEvent* event) override
  {
    QWidget::resizeEvent(event);
    if (content)
      content->setGeometry(rect());
  }
};

DeferredWebBackend::DeferredWebBackend(Start start) : start_(std::move(start)) {}

DeferredWebBackend::~DeferredWebBackend()
{
  if (host_)
    host_->firstShown = nullptr;
}

std::unique_ptr<QWidget> DeferredWebBackend::makeWidget()
{
  auto host = std::make_unique<Host>();
  host_ = host.get();
  host->firstShown = [this] { start(); };
  return host;
}

void DeferredWebBackend::start()
{
  engine_ = start_();
  auto widget = engine_->makeWidget();
  host_->content = widget.release();
  host_->content->setParent(host_);
  host_->content->setGeometry(host_->rect());
  host_->setFocusProxy(host_->content);
  host_->content->show();
  engine_->attach(*view_);
  engine_->userContentChanged();
  if (magnification_ != 1.0)
    engine_->setMagnification(magnification_);
  for (auto& asked : std::exchange(pending_, {}))
    asked(*engine_);
}

void DeferredWebBackend::load(const URLRequest& request)
{
  if (engine_)
    return engine_->load(request);
  pending_.emplace_back([request](WebBackend& engine) { engine.load(request); });
}

void DeferredWebBackend::evaluateJavaScript(const std::string& script, WKWebView::EvaluationHandler completion)
{
  if (engine_)
    return engine_->evaluateJavaScript(script, std::move(completion));
  pending_.emplace_back([script, completion = std::move(completion)](WebBackend& engine) mutable {
    engine.evaluateJavaScript(script, std::move(completion));
  });
}

void DeferredWebBackend::setMagnification(double magnification)
{
  magnification_ = magnification;
  if (engine_)
    engine_->setMagnification(magnification);
}

void DeferredWebBackend::userContentChanged()
{
  // The engine takes the user content as it is when it starts.
  if (engine_)
    engine_->userContentChanged();
}
