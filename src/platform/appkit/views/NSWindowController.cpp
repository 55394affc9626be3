#include "platform/appkit/views/NSWindowController.h"

#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"

NSWindowController::NSWindowController(std::shared_ptr<NSWindow> window) : window_(std::move(window)), loaded_(true) {}

NSWindowController::NSWindowController(const NSCoder&) : loadsFromScene_(true) {}

NSWindowController::~NSWindowController() = default;

void NSWindowController::didMake() { adopt(); }

void NSWindowController::adopt()
{
  auto self = std::static_pointer_cast<NSWindowController>(weak_from_this().lock());
  if (window_ && self)
    window_->setWindowController(self);
}

std::shared_ptr<NSWindow> NSWindowController::window()
{
  assertMainThread("NSWindowController.window");
  if (!window_ && loadsFromScene_ && !loaded_) {
    loaded_ = true;
    loadWindow();
    if (window_)
      windowDidLoad();
  }
  return window_;
}

void NSWindowController::setWindow(std::shared_ptr<NSWindow> window)
{
  assertMainThread("NSWindowController.setWindow");
  if (window_ == window)
    return;
  if (window_ && window_->windowController().get() == this)
    window_->setWindowController(nullptr);
  window_ = std::move(window);
  adopt();
}

std::shared_ptr<NSViewController> NSWindowController::contentViewController()
{
  auto own = window();
  return own ? own->contentViewController() : nullptr;
}

void NSWindowController::setContentViewController(const std::shared_ptr<NSViewController>& controller)
{
  if (auto own = window())
    own->setContentViewController(controller);
}

void NSWindowController::showWindow(const std::any&)
{
  if (auto own = window())
    own->makeKeyAndOrderFront(std::any());
}

void NSWindowController::close()
{
  if (window_)
    window_->close();
}
