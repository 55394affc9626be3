#include "platform/appkit/views/NSWindow.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/DragDestination.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <algorithm>
#include <functional>

namespace {

std::vector<NSWindow*>& windows()
{
  static auto* list = new std::vector<NSWindow*>;
  return *list;
}

NSWindow*& keyWindowSlot()
{
  static NSWindow* key = nullptr;
  return key;
}

// Layout and display run once per turn, before Qt can paint.
void installLayoutPass()
{
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  MainScheduler::main().addTurnEndObserver([] {
    auto all = windows();
    for (NSWindow* window : all)
      if (std::find(windows().begin(), windows().end(), window) != windows().end())
        window->layoutIfNeeded();
  });
}

// A change of the application's effective appearance reaches the views of every
// window, then every window repaints.
void followApplicationAppearance()
{
  static ApplicationAppearance::Observation* observation = nullptr;
  if (observation)
    return;
  observation = new ApplicationAppearance::Observation(ApplicationAppearance::observeEffectiveAppearance([] {
    auto all = windows();
    for (NSWindow* window : all)
      if (std::find(windows().begin(), windows().end(), window) != windows().end())
        window->setAppearance(window->appearance()); // delivers the change to its views
  }));
}

void collectViews(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<NSView>>& out)
{
  out.push_back(view);
  for (const auto& subview : view->subviews())
    collectViews(subview, out);
}

bool isMouseDown(NSEventType type)
{
  return type == NSEventType::leftMouseDown || type == NSEventType::rightMouseDown ||
         type == NSEventType::otherMouseDown;
}

bool isMouseUp(NSEventType type)
{
  return type == NSEventType::leftMouseUp || type == NSEventType::rightMouseUp || type == NSEventType::otherMouseUp;
}

} // namespace

NSWindow::NSWindow(NSRect contentRect) : frame_(contentRect)
{
  assertMainThread("NSWindow");
  installLayoutPass();
  followApplicationAppearance();
  host_ = std::make_unique<detail::WindowHost>(*this);
  dragDestination_ = std::make_unique<detail::DragDestination>(*this);
  layoutEngine_ = std::make_unique<detail::LayoutEngine>();
  const CGFloat primaryHeight = NSPlatformSettings::shared().primaryScreenHeight();
  host_->setGeometry(detail::Geometry::pixelRect(detail::Geometry::qtScreenRect(contentRect, primaryHeight)));
  windows().push_back(this);
  setContentView(std::make_shared<NSView>(NSRect{NSZeroPoint, contentRect.size}));
}

NSWindow::~NSWindow()
{
  layoutEngine_->setRoot(nullptr);
  std::erase(windows(), this);
  if (keyWindowSlot() == this)
    keyWindowSlot() = nullptr;
  if (contentView_) {
    contentView_->widget_->setParent(nullptr);
    contentView_->setWindowRecursively(nullptr);
  }
}

const std::vector<NSWindow*>& NSWindow::allWindows() { return windows(); }

std::shared_ptr<NSWindow> NSWindow::self() const
{
  return std::static_pointer_cast<NSWindow>(std::const_pointer_cast<NSObject>(weak_from_this().lock()));
}

void NSWindow::setContentView(const std::shared_ptr<NSView>& view)
{
  assertMainThread("NSWindow::setContentView");
  layoutEngine_->setRoot(nullptr);
  if (contentView_) {
    contentView_->widget_->hide();
    contentView_->widget_->setParent(nullptr);
    contentView_->setWindowRecursively(nullptr);
  }
  contentView_ = view;
  if (!view)
    return;
  view->removeFromSuperview();
  view->viewWillMove(this);
  view->widget_->setParent(host_.get());
  view->setFrame({NSZeroPoint, frame_.size});
  view->placeWidget();
  view->widget_->setVisible(!view->isHidden());
  view->setWindowRecursively(this);
  layoutEngine_->setRoot(view.get());
  loopBuilt_ = false;
  needsLayoutPass_ = true;
}

void NSWindow::setTitle(std::string title)
{
  title_ = std::move(title);
  host_->setWindowTitle(QString::fromStdString(title_));
}

void NSWindow::setAppearance(std::shared_ptr<NSAppearance> appearance)
{
  assertMainThread("NSWindow::setAppearance");
  appearance_ = std::move(appearance);
  if (contentView_)
    contentView_->deliverAppearanceChange(nullptr);
  host_->update();
}

std::shared_ptr<NSAppearance> NSWindow::effectiveAppearance() const
{
  return appearance_ ? appearance_ : ApplicationAppearance::effectiveAppearance();
}

void NSWindow::setFrame(NSRect frame, bool)
{
  frame_ = frame;
  const CGFloat primaryHeight = NSPlatformSettings::shared().primaryScreenHeight();
  host_->setGeometry(detail::Geometry::pixelRect(detail::Geometry::qtScreenRect(frame, primaryHeight)));
  if (contentView_)
    contentView_->setFrame({NSZeroPoint, frame.size});
  needsLayoutPass_ = true;
}

void NSWindow::setContentSize(NSSize size)
{
  // The top edge stays where it is.
  setFrame({frame_.minX(), frame_.maxY() - size.height, size.width, size.height});
}

void NSWindow::orderFront(const std::any&)
{
  visible_ = true;
  if (runContext() == RunContext::live)
    host_->show();
  needsLayoutPass_ = true;
}

void NSWindow::orderOut(const std::any&)
{
  visible_ = false;
  host_->hide();
  pointerLeft();
  if (keyWindowSlot() == this)
    resignKey();
}

bool NSWindow::isKeyWindow() const { return keyWindowSlot() == this; }

NSWindow* NSWindow::keyWindow() { return keyWindowSlot(); }

void NSWindow::makeKeyWindow()
{
  if (!canBecomeKeyWindow() || isKeyWindow())
    return;
  if (NSWindow* previous = keyWindowSlot())
    previous->resignKey();
  becomeKeyWindow();
}

void NSWindow::makeKeyAndOrderFront(const std::any& sender)
{
  orderFront(sender);
  makeKeyWindow();
}

void NSWindow::becomeKeyWindow()
{
  keyWindowSlot() = this;
  if (runContext() == RunContext::live)
    host_->activateWindow();
  auto first = std::dynamic_pointer_cast<NSView>(firstResponder());
  if (first)
    first->widget_->setFocus(Qt::OtherFocusReason);
  else if (auto initial = initialFirstResponder(); initial && firstResponderIsWindow_)
    makeFirstResponder(initial);
}

void NSWindow::resignKey()
{
  if (keyWindowSlot() == this)
    keyWindowSlot() = nullptr;
}

// First responder

std::shared_ptr<NSResponder> NSWindow::firstResponder() const
{
  // A view is first responder only while it is in this window (one that refused to
  // resign on its way out, or whose tree was replaced, is not).
  if (!firstResponderIsWindow_)
    if (auto first = firstResponder_.lock()) {
      auto* view = dynamic_cast<const NSView*>(first.get());
      if (!view || view->window_ == this)
        return first;
    }
  return self();
}

bool NSWindow::makeFirstResponder(const std::shared_ptr<NSResponder>& responder)
{
  assertMainThread("NSWindow::makeFirstResponder");
  auto current = firstResponder();
  if (responder == current)
    return true;
  if (current && current.get() != this && !current->resignFirstResponder())
    return false;
  firstResponder_.reset();
  firstResponderIsWindow_ = true;
  if (responder && responder.get() != this) {
    if (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder()) {
      host_->setFocus(Qt::OtherFocusReason);
      return false;
    }
    firstResponder_ = responder;
    firstResponderIsWindow_ = false;
  }
  if (auto view = std::dynamic_pointer_cast<NSView>(firstResponder()))
    view->widget_->setFocus(Qt::OtherFocusReason);
  else
    host_->setFocus(Qt::OtherFocusReason);
  return true;
}

// Key-view loop

void NSWindow::recalculateKeyViewLoop()
{
  std::vector<std::shared_ptr<NSView>> views;
  if (contentView_)
    for (const auto& subview : contentView_->subviews())
      collectViews(subview, views);
  std::vector<std::pair<NSRect, std::size_t>> placed;
  for (std::size_t i = 0; i < views.size(); ++i)
    placed.push_back({views[i]->convertTo(views[i]->bounds(), nullptr), i});
  const bool rightToLeft =
      NSPlatformSettings::shared().userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  // Top to bottom (window y grows up), then leading to trailing, ties by tree order.
  std::stable_sort(placed.begin(), placed.end(), [rightToLeft](const auto& a, const auto& b) {
    if (a.first.maxY() != b.first.maxY())
      return a.first.maxY() > b.first.maxY();
    if (a.first.minX() != b.first.minX())
      return rightToLeft ? a.first.maxX() > b.first.maxX() : a.first.minX() < b.first.minX();
    return a.second < b.second;
  });
  keyViewLoop_.clear();
  for (const auto& [rect, index] : placed)
    keyViewLoop_.push_back(views[index]);
  loopBuilt_ = true;
}

std::vector<std::shared_ptr<NSView>> NSWindow::keyViewLoop() const
{
  std::vector<std::shared_ptr<NSView>> result;
  for (const auto& weakView : keyViewLoop_)
    if (auto view = weakView.lock())
      result.push_back(view);
  return result;
}

bool NSWindow::isSelectable(const NSView& view) const
{
  if (view.window_ != this || !view.canBecomeKeyView())
    return false;
  return NSPlatformSettings::shared().isFullKeyboardAccessEnabled() || view.takesFocusOnClick();
}

void NSWindow::selectKeyView(const std::shared_ptr<NSView>& from, bool forward, bool includeFrom)
{
  recalculateKeyViewLoop();
  auto loop = keyViewLoop();
  if (loop.empty())
    return;
  // Explicit links set by code take precedence over the computed order.
  auto step = [&](const std::shared_ptr<NSView>& view) -> std::shared_ptr<NSView> {
    if (view) {
      if (auto linked = forward ? view->nextKeyView() : view->previousKeyView())
        return linked;
    }
    auto at = std::find(loop.begin(), loop.end(), view);
    if (at == loop.end())
      return forward ? loop.front() : loop.back();
    if (forward)
      return ++at == loop.end() ? loop.front() : *at;
    return at == loop.begin() ? loop.back() : *--at;
  };
  std::shared_ptr<NSView> candidate = includeFrom && from ? from : step(from);
  for (std::size_t tries = 0; candidate && tries <= loop.size() * 2; ++tries) {
    if (isSelectable(*candidate)) {
      selectionDirection_ = forward ? NSSelectionDirection::selectingNext : NSSelectionDirection::selectingPrevious;
      makeFirstResponder(candidate);
      selectionDirection_ = NSSelectionDirection::directSelection;
      return;
    }
    candidate = step(candidate);
  }
}

void NSWindow::selectNextKeyView(const std::any&)
{
  selectKeyView(std::dynamic_pointer_cast<NSView>(firstResponder()), true, false);
}

void NSWindow::selectPreviousKeyView(const std::any&)
{
  selectKeyView(std::dynamic_pointer_cast<NSView>(firstResponder()), false, false);
}

void NSWindow::selectKeyViewFollowingView(const std::shared_ptr<NSView>& view) { selectKeyView(view, true, false); }

void NSWindow::selectKeyViewPrecedingView(const std::shared_ptr<NSView>& view) { selectKeyView(view, false, false); }

// Events

void NSWindow::sendEvent(const NSEvent& event)
{
  switch (event.type()) {
  case NSEventType::keyDown:
    firstResponder()->keyDown(event);
    break;
  case NSEventType::keyUp:
    firstResponder()->keyUp(event);
    break;
  case NSEventType::mouseMoved:
    pointer_ = event.locationInWindow();
    pointerInside_ = true;
    updateTrackingAreas();
    break;
  case NSEventType::scrollWheel:
    pointer_ = event.locationInWindow();
    if (contentView_)
      if (NSView* hit = contentView_->hitTest(pointer_))
        hit->scrollWheel(event);
    updateTrackingAreas();
    break;
  default:
    dispatchMouse(event);
    break;
  }
}

// Drags

namespace {
// Like an event, a drag step is over by the time layout and display run.
struct DragTurn {
  explicit DragTurn(const char* name) { assertMainThread(name); }
  ~DragTurn()
  {
    if (!NSEvent::currentEvent())
      MainScheduler::main().endTurn();
  }
};
} // namespace

NSDragOperation NSWindow::dragMoved(NSDraggingInfo& info)
{
  DragTurn turn("NSWindow::dragMoved");
  return dragDestination_->moved(info);
}

void NSWindow::dragExited(NSDraggingInfo& info)
{
  DragTurn turn("NSWindow::dragExited");
  dragDestination_->exited(info);
}

bool NSWindow::dragDropped(NSDraggingInfo& info)
{
  DragTurn turn("NSWindow::dragDropped");
  return dragDestination_->dropped(info);
}

void NSWindow::dispatchMouse(const NSEvent& event)
{
  pointer_ = event.locationInWindow();
  std::shared_ptr<NSView> target;
  if (isMouseDown(event.type())) {
    NSView* hit = contentView_ ? contentView_->hitTest(pointer_) : nullptr;
    target = hit ? std::static_pointer_cast<NSView>(hit->shared_from_this()) : nullptr;
    mouseDownView_ = target;
    if (target && target->takesFocusOnClick() && target->acceptsFirstResponder())
      makeFirstResponder(target);
  } else {
    target = mouseDownView_.lock();
  }
  if (target) {
    switch (event.type()) {
    case NSEventType::leftMouseDown:
      target->mouseDown(event);
      break;
    case NSEventType::leftMouseUp:
      target->mouseUp(event);
      break;
    case NSEventType::leftMouseDragged:
      target->mouseDragged(event);
      break;
    case NSEventType::rightMouseDown:
      target->rightMouseDown(event);
      break;
    case NSEventType::rightMouseUp:
      target->rightMouseUp(event);
      break;
    case NSEventType::rightMouseDragged:
      target->rightMouseDragged(event);
      break;
    case NSEventType::otherMouseDown:
      target->otherMouseDown(event);
      break;
    case NSEventType::otherMouseUp:
      target->otherMouseUp(event);
      break;
    case NSEventType::otherMouseDragged:
      target->otherMouseDragged(event);
      break;
    default:
      break;
    }
  }
  if (isMouseUp(event.type()))
    mouseDownView_.reset();
  updateTrackingAreas();
}

void NSWindow::keyDown(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::tab) {
    if (event.modifierFlags().contains(NSEventModifierFlags::shift))
      selectPreviousKeyView(self());
    else
      selectNextKeyView(self());
    return;
  }
  NSResponder::keyDown(event);
}

// Tracking areas

void NSWindow::sendCrossing(const std::shared_ptr<NSTrackingArea>& area, bool entered)
{
  auto owner = area->owner();
  if (!owner)
    return;
  const NSEvent crossing = NSEvent::enterExitEvent(entered ? NSEventType::mouseEntered : NSEventType::mouseExited,
                                                   pointer_, MainScheduler::main().now(), self(), area);
  if (entered)
    owner->mouseEntered(crossing);
  else
    owner->mouseExited(crossing);
}

void NSWindow::updateTrackingAreas()
{
  std::vector<std::shared_ptr<NSView>> views;
  if (contentView_)
    collectViews(contentView_, views);
  std::vector<std::shared_ptr<NSTrackingArea>> inside;
  std::vector<std::shared_ptr<NSTrackingArea>> moved;
  auto wasInside = [this](const std::shared_ptr<NSTrackingArea>& area) {
    return std::any_of(insideAreas_.begin(), insideAreas_.end(), [&](const auto& w) { return w.lock() == area; });
  };
  // While a button is held only areas enabled during drags follow the pointer; the
  // others report what changed once it is released.
  const bool dragging = !mouseDownView_.expired();
  for (const auto& view : views) {
    if (view->isHiddenOrHasHiddenAncestor())
      continue;
    const NSPoint local = view->convertFrom(pointer_, nullptr);
    for (const auto& area : view->trackingAreas()) {
      if (!area->seen_) {
        // A new area that assumes the pointer inside reports its first exit.
        area->seen_ = true;
        if (area->options().contains(NSTrackingAreaOptions::assumeInside) && !wasInside(area))
          insideAreas_.push_back(area);
      }
      const NSRect rect = area->options().contains(NSTrackingAreaOptions::inVisibleRect) ? view->visibleRect()
                                                                                          : area->rect();
      bool in = pointerInside_ && rect.contains(local);
      if (dragging && !area->options().contains(NSTrackingAreaOptions::enabledDuringMouseDrag))
        in = wasInside(area);
      if (in) {
        inside.push_back(area);
        if (area->options().contains(NSTrackingAreaOptions::mouseMoved))
          moved.push_back(area);
      }
    }
  }
  std::vector<std::shared_ptr<NSTrackingArea>> exited;
  for (const auto& weakArea : insideAreas_)
    if (auto area = weakArea.lock(); area && std::find(inside.begin(), inside.end(), area) == inside.end())
      exited.push_back(area);
  std::vector<std::shared_ptr<NSTrackingArea>> entered;
  for (const auto& area : inside)
    if (!wasInside(area))
      entered.push_back(area);
  insideAreas_.assign(inside.begin(), inside.end());
  for (const auto& area : exited)
    if (area->options().contains(NSTrackingAreaOptions::mouseEnteredAndExited))
      sendCrossing(area, false);
  for (const auto& area : entered)
    if (area->options().contains(NSTrackingAreaOptions::mouseEnteredAndExited))
      sendCrossing(area, true);
  const NSEvent* current = NSEvent::currentEvent();
  if (current && current->type() == NSEventType::mouseMoved)
    for (const auto& area : moved)
      if (auto owner = area->owner())
        owner->mouseMoved(*current);
}

void NSWindow::pointerLeft()
{
  pointerInside_ = false;
  updateTrackingAreas();
}

void NSWindow::layoutIfNeeded()
{
  if (!needsLayoutPass_ || !contentView_)
    return;
  layoutEngine_->runPass();
  needsLayoutPass_ = false;
  if (autorecalculatesKeyViewLoop_ || !loopBuilt_)
    recalculateKeyViewLoop();
  updateTrackingAreas();
}
