#include "platform/appkit/views/NSViewController.h"

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ViewImpl.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

NSViewController::NSViewController(std::optional<std::string>, const Bundle*) {}

NSViewController::NSViewController(const NSCoder&) {}

NSViewController::~NSViewController()
{
  for (auto& child : children_)
    child->parent_.reset();
}

std::shared_ptr<NSView> NSViewController::view()
{
  assertMainThread("NSViewController.view");
  if (!view_) {
    loadView();
    if (!view_)
      setView(std::make_shared<NSView>());
    viewDidLoad();
  }
  return view_;
}

void NSViewController::setView(const std::shared_ptr<NSView>& view)
{
  assertMainThread("NSViewController.setView");
  if (view_ == view)
    return;
  if (view_ && view_->impl_->controller.lock().get() == this)
    release(*view_);
  view_ = view;
  if (!view)
    return;
  auto self = std::static_pointer_cast<NSViewController>(shared_from_this());
  view->impl_->controller = self;
  std::weak_ptr<NSViewController> weak = self;
  view->setLayoutCallbacks({[weak] {
                              if (auto controller = weak.lock())
                                controller->viewWillLayout();
                            },
                            [weak] {
                              if (auto controller = weak.lock())
                                controller->viewDidLayout();
                            }});
}

void NSViewController::release(NSView& view)
{
  view.impl_->controller.reset();
  view.setLayoutCallbacks({});
}

void NSViewController::loadView() { setView(std::make_shared<NSView>()); }

void NSViewController::reloadView()
{
  assertMainThread("NSViewController.reloadView");
  auto old = view_;
  if (old)
    release(*old);
  view_.reset();
  auto fresh = view();
  if (!old)
    return;
  fresh->setFrame(old->frame());
  // A view on screen is replaced where it stands.
  auto window = old->window();
  if (window && window->contentView() == old) {
    window->setContentView(fresh);
  } else if (auto superview = old->superview()) {
    superview->addSubview(fresh, NSWindowOrderingMode::above, old);
    old->removeFromSuperview();
  }
}

void NSViewController::addChild(const std::shared_ptr<NSViewController>& child)
{
  insertChild(child, children_.size());
}

void NSViewController::insertChild(const std::shared_ptr<NSViewController>& child, std::size_t at)
{
  assertMainThread("NSViewController.insertChild");
  if (!child || child.get() == this)
    return;
  auto keep = child;
  keep->removeFromParent();
  at = std::min(at, children_.size());
  children_.insert(children_.begin() + long(at), keep);
  keep->parent_ = std::static_pointer_cast<NSViewController>(shared_from_this());
}

void NSViewController::removeFromParent()
{
  auto parent = parent_.lock();
  if (!parent)
    return;
  auto self = std::static_pointer_cast<NSViewController>(shared_from_this()); // the list may hold the last one
  std::erase(parent->children_, self);
  parent_.reset();
}

std::shared_ptr<NSResponder> NSViewController::nextResponder() const
{
  if (auto explicitNext = explicitNextResponder_.lock())
    return explicitNext;
  return view_ ? view_->naturalNextResponder() : nullptr;
}

void NSViewController::setNextResponder(const std::shared_ptr<NSResponder>& responder)
{
  explicitNextResponder_ = responder;
}

// Appearance: each call only on a change, so that a window ordered in twice, or a
// view moved within its window, tells nothing new.

void NSViewController::sendWillAppear()
{
  if (phase_ != Phase::gone && phase_ != Phase::disappearing)
    return;
  phase_ = Phase::appearing;
  viewWillAppear();
}

void NSViewController::sendDidAppear()
{
  if (phase_ != Phase::appearing)
    return;
  phase_ = Phase::shown;
  viewDidAppear();
}

void NSViewController::sendWillDisappear()
{
  if (phase_ != Phase::shown && phase_ != Phase::appearing)
    return;
  phase_ = Phase::disappearing;
  viewWillDisappear();
}

void NSViewController::sendDidDisappear()
{
  if (phase_ != Phase::disappearing)
    return;
  phase_ = Phase::gone;
  viewDidDisappear();
}

std::vector<std::shared_ptr<NSViewController>> NSViewController::controllersIn(const NSView& root)
{
  std::vector<std::shared_ptr<NSViewController>> result;
  auto visit = [&](const auto& self, const NSView& view) -> void {
    if (auto controller = view.impl_->controller.lock(); controller && controller->view_.get() == &view)
      result.push_back(controller);
    for (const auto& subview : view.subviews())
      self(self, *subview);
  };
  visit(visit, root);
  return result;
}
