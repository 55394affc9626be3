#include "platform/appkit/views/NSView.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/views/NSCursor.h"
#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/AppearanceTransition.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainThread.h"

#include <QCursor>
#include <QGraphicsOpacityEffect>

#include <algorithm>

struct NSView::CursorRect {
  NSRect rect;
  std::shared_ptr<NSCursor> cursor;
};

namespace {

Qt::CursorShape qtShape(NSCursor::Kind kind)
{
  switch (kind) {
  case NSCursor::Kind::pointingHand:
    return Qt::PointingHandCursor;
  case NSCursor::Kind::iBeam:
    return Qt::IBeamCursor;
  case NSCursor::Kind::resizeLeftRight:
    return Qt::SizeHorCursor;
  case NSCursor::Kind::resizeUpDown:
    return Qt::SizeVerCursor;
  case NSCursor::Kind::openHand:
    return Qt::OpenHandCursor;
  case NSCursor::Kind::closedHand:
    return Qt::ClosedHandCursor;
  case NSCursor::Kind::arrow:
    break;
  }
  return Qt::ArrowCursor;
}

} // namespace

NSView::NSView() : NSView(NSZeroRect) {}

NSView::NSView(NSRect frame) : NSView(frame, nullptr) {}

NSView::NSView(const NSCoder&) : NSView(NSZeroRect) {}

NSView::NSView(NSRect frame, std::unique_ptr<detail::ViewWidget> widget) : frame_(frame)
{
  assertMainThread("NSView");
  widget_ = widget ? std::move(widget) : std::make_unique<detail::ViewWidget>(*this);
  placeWidget();
}

NSView::~NSView()
{
  // Qt deletes child widgets with their parent; the views own them, so let go first.
  for (auto& subview : subviews_) {
    subview->superview_ = nullptr;
    subview->widget_->setParent(nullptr);
    subview->setWindowRecursively(nullptr);
  }
  if (layer_)
    layer_->setChangeHandler(nullptr);
}

// Tree

std::shared_ptr<NSView> NSView::superview() const
{
  return superview_ ? std::static_pointer_cast<NSView>(superview_->weak_from_this().lock()) : nullptr;
}

void NSView::setSubviews(const std::vector<std::shared_ptr<NSView>>& subviews)
{
  auto old = subviews_;
  for (auto& view : old)
    if (std::find(subviews.begin(), subviews.end(), view) == subviews.end())
      view->removeFromSuperview();
  for (auto& view : subviews)
    addSubview(view);
  subviews_ = subviews;
  for (auto& view : subviews_)
    view->widget_->raise();
  setNeedsDisplay(true);
}

void NSView::addSubview(const std::shared_ptr<NSView>& view)
{
  addSubview(view, NSWindowOrderingMode::above, nullptr);
}

void NSView::addSubview(const std::shared_ptr<NSView>& view, NSWindowOrderingMode place,
                        const std::shared_ptr<NSView>& relativeTo)
{
  assertMainThread("NSView::addSubview");
  if (!view || view.get() == this || isDescendant(view.get()))
    return;
  auto keep = view;
  if (keep->superview_)
    keep->detach();
  std::size_t at = place == NSWindowOrderingMode::below ? 0 : subviews_.size();
  auto relative = std::find(subviews_.begin(), subviews_.end(), relativeTo);
  if (relativeTo && relative != subviews_.end())
    at = std::size_t(relative - subviews_.begin()) + (place == NSWindowOrderingMode::below ? 0 : 1);
  keep->attach(this, at);
}

void NSView::attach(NSView* superview, std::size_t at)
{
  auto self = std::static_pointer_cast<NSView>(shared_from_this());
  detail::AppearanceTransition appearance(*this, window_, superview->window_);
  if (superview->window_ != window_)
    viewWillMove(superview->window_);
  superview_ = superview;
  superview->subviews_.insert(superview->subviews_.begin() + long(at), self);
  widget_->setParent(superview->widget_.get());
  // Qt stacks later siblings on top: restack to match the list.
  for (auto& sibling : superview->subviews_)
    sibling->widget_->raise();
  placeWidget();
  widget_->setVisible(!hidden_ && !superview->showsSnapshot_);
  setWindowRecursively(superview->window_);
  markWindowForLayout();
}

void NSView::detach()
{
  NSView* parent = superview_;
  auto self = std::static_pointer_cast<NSView>(shared_from_this()); // the list may hold the last reference
  detail::AppearanceTransition appearance(*this, window_, nullptr);
  if (window_)
    viewWillMove(nullptr);
  std::erase(parent->subviews_, self);
  superview_ = nullptr;
  widget_->hide();
  widget_->setParent(nullptr);
  parent->markWindowForLayout();
  setWindowRecursively(nullptr);
}

void NSView::removeFromSuperview()
{
  assertMainThread("NSView::removeFromSuperview");
  if (superview_)
    detach();
}

void NSView::setLayerUsesCoreImageFilters(bool uses)
{
  usesCoreImageFilters_ = uses;
  if (uses && layer_ && !layer_->backgroundFilters())
    layer_->setBackgroundFilters(std::vector<CIFilter>{});
}

bool NSView::isDescendant(const NSView* of) const
{
  for (const NSView* view = this; view; view = view->superview_)
    if (view == of)
      return true;
  return false;
}

std::shared_ptr<NSWindow> NSView::window() const
{
  return window_ ? std::static_pointer_cast<NSWindow>(window_->weak_from_this().lock()) : nullptr;
}

void NSView::setWindowRecursively(NSWindow* window)
{
  if (window_ == window)
    return;
  window_ = window;
  for (auto& subview : subviews_)
    subview->viewWillMove(window);
  for (auto& subview : subviews_)
    subview->setWindowRecursively(window);
  viewDidMoveToWindow();
  if (window)
    deliverAppearanceChange(nullptr);
}

void NSView::viewWillMove(NSWindow*) {}
void NSView::viewDidMoveToWindow() {}
void NSView::awakeFromNib() {}

// Geometry

void NSView::setFrame(NSRect frame)
{
  if (frame == frame_)
    return;
  const NSSize oldSize = frame_.size;
  frame_ = frame;
  placeWidget();
  if (oldSize != frame.size) {
    resizeSubviews(oldSize);
    if (layer_)
      layer_->setFrame({NSZeroPoint, frame.size});
    setNeedsLayout(true);
    setNeedsDisplay(true);
  }
  markWindowForLayout();
}

void NSView::setFrameOrigin(NSPoint origin) { setFrame({origin, frame_.size}); }

void NSView::setFrameSize(NSSize size) { setFrame({frame_.origin, size}); }

void NSView::setBoundsOrigin(NSPoint origin)
{
  if (origin == boundsOrigin_)
    return;
  boundsOrigin_ = origin;
  placeSubviewWidgets();
  setNeedsDisplay(true);
  markWindowForLayout();
}

void NSView::resizeSubviews(NSSize oldSize)
{
  const CGFloat dw = frame_.width() - oldSize.width;
  const CGFloat dh = frame_.height() - oldSize.height;
  for (auto& subview : subviews_) {
    const auto mask = subview->autoresizingMask_;
    NSRect f = subview->frame_;
    auto share = [](CGFloat delta, bool a, bool b, bool c) {
      const int parts = int(a) + int(b) + int(c);
      return parts ? delta / parts : 0.0;
    };
    const CGFloat xPart = share(dw, mask.contains(mask.minXMargin), mask.contains(mask.width),
                                mask.contains(mask.maxXMargin));
    const CGFloat yPart = share(dh, mask.contains(mask.minYMargin), mask.contains(mask.height),
                                mask.contains(mask.maxYMargin));
    if (mask.contains(mask.minXMargin))
      f.origin.x += xPart;
    if (mask.contains(mask.width))
      f.size.width += xPart;
    // In a flipped superview the bottom margin lies after the view, not before it.
    const bool lowMargin = isFlipped() ? mask.contains(mask.maxYMargin) : mask.contains(mask.minYMargin);
    if (lowMargin)
      f.origin.y += yPart;
    if (mask.contains(mask.height))
      f.size.height += yPart;
    if (f != subview->frame_)
      subview->setFrame(f);
    else if (!isFlipped())
      subview->placeWidget();
  }
}

void NSView::placeWidget()
{
  NSRect superBounds;
  bool superFlipped = false;
  if (superview_) {
    superBounds = superview_->bounds();
    superFlipped = superview_->isFlipped();
  } else {
    // A root view sits in its window (or nowhere) with its frame's origin as the
    // window's bottom left.
    superBounds = {frame_.origin, frame_.size};
  }
  widget_->setGeometry(detail::Geometry::pixelRect(detail::Geometry::widgetRect(frame_, superBounds, superFlipped)));
}

void NSView::placeSubviewWidgets()
{
  for (auto& subview : subviews_)
    subview->placeWidget();
}

NSRect NSView::visibleRect() const
{
  if (isHiddenOrHasHiddenAncestor())
    return NSZeroRect;
  NSRect visible = bounds();
  if (superview_) {
    const NSRect parentVisible = superview_->visibleRect();
    visible = visible.intersection(convertFrom(parentVisible, superview_));
  }
  return visible;
}

NSPoint NSView::toWindow(NSPoint point) const
{
  for (const NSView* view = this; view; view = view->superview_) {
    const bool parentFlipped = view->superview_ && view->superview_->isFlipped();
    const CGFloat x = view->frame_.minX() + (point.x - view->boundsOrigin_.x);
    const CGFloat y = view->isFlipped() == parentFlipped
                          ? view->frame_.minY() + (point.y - view->boundsOrigin_.y)
                          : view->frame_.maxY() - (point.y - view->boundsOrigin_.y);
    point = {x, y};
  }
  return point;
}

NSPoint NSView::fromWindow(NSPoint point) const
{
  std::vector<const NSView*> chain;
  for (const NSView* view = this; view; view = view->superview_)
    chain.push_back(view);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const NSView* view = *it;
    const bool parentFlipped = view->superview_ && view->superview_->isFlipped();
    const CGFloat x = point.x - view->frame_.minX() + view->boundsOrigin_.x;
    const CGFloat y = view->isFlipped() == parentFlipped ? point.y - view->frame_.minY() + view->boundsOrigin_.y
                                                         : view->frame_.maxY() - point.y + view->boundsOrigin_.y;
    point = {x, y};
  }
  return point;
}

NSPoint NSView::convertFrom(NSPoint point, const NSView* view) const
{
  return fromWindow(view ? view->toWindow(point) : point);
}

NSPoint NSView::convertTo(NSPoint point, const NSView* view) const
{
  const NSPoint inWindow = toWindow(point);
  return view ? view->fromWindow(inWindow) : inWindow;
}

namespace {
NSRect rectThrough(NSRect rect, const std::function<NSPoint(NSPoint)>& map)
{
  const NSPoint a = map(rect.origin);
  const NSPoint b = map({rect.maxX(), rect.maxY()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
} // namespace

NSRect NSView::convertFrom(NSRect rect, const NSView* view) const
{
  return rectThrough(rect, [&](NSPoint p) { return convertFrom(p, view); });
}

NSRect NSView::convertTo(NSRect rect, const NSView* view) const
{
  return rectThrough(rect, [&](NSPoint p) { return convertTo(p, view); });
}

void NSView::invalidateIntrinsicContentSize() { setNeedsLayout(true); }

void NSView::setNeedsLayout(bool needsLayout)
{
  needsLayout_ = needsLayout;
  if (needsLayout)
    markWindowForLayout();
}

void NSView::layout() {}

void NSView::layoutSubtreeIfNeeded()
{
  const bool laysOut = needsLayout_;
  if (laysOut) {
    viewWillLayout();
    needsLayout_ = false;
    layout();
  }
  auto children = subviews_;
  for (auto& subview : children)
    subview->layoutSubtreeIfNeeded();
  if (laysOut)
    viewDidLayout();
}

void NSView::viewWillLayout()
{
  if (auto controller = controller_.lock(); controller && controller->view_.get() == this)
    controller->viewWillLayout();
}

void NSView::viewDidLayout()
{
  if (auto controller = controller_.lock(); controller && controller->view_.get() == this)
    controller->viewDidLayout();
}

void NSView::markWindowForLayout()
{
  if (window_)
    window_->setNeedsLayoutPass();
}

NSUserInterfaceLayoutDirection NSView::userInterfaceLayoutDirection() const
{
  return layoutDirection_.value_or(NSPlatformSettings::shared().userInterfaceLayoutDirection());
}

// Display

void NSView::setNeedsDisplay(bool needsDisplay)
{
  needsDisplay_ = needsDisplay;
  if (needsDisplay)
    widget_->update();
}

void NSView::setNeedsDisplayInRect(NSRect) { setNeedsDisplay(true); }

void NSView::display()
{
  widget_->repaint();
  needsDisplay_ = false;
}

void NSView::draw(NSRect) {}

void NSView::setWantsLayer(bool wantsLayer)
{
  if (wantsLayer == (layer_ != nullptr))
    return;
  if (!wantsLayer) {
    layer_->setChangeHandler(nullptr);
    layer_.reset();
    showsSnapshot_ = false;
    for (auto& subview : subviews_)
      subview->widget_->setVisible(!subview->hidden_);
  } else {
    layer_ = std::make_shared<CALayer>();
    layer_->setFrame(bounds());
    layer_->setChangeHandler([this] { layerChanged(); });
  }
  applyOpacity();
  setNeedsDisplay(true);
}

void NSView::layerChanged()
{
  setNeedsDisplay(true);
  // Child widgets cannot follow a transform: while the layer is transformed the view
  // paints a transformed snapshot of its subtree instead of the live children.
  auto shown = layer_->hasAnimations() ? layer_->presentation() : layer_;
  const bool transformed = !CATransform3DIsIdentity(shown->transform());
  if (transformed == showsSnapshot_)
    return;
  showsSnapshot_ = transformed;
  for (auto& subview : subviews_)
    subview->widget_->setVisible(!subview->hidden_ && !showsSnapshot_);
}

void NSView::setShadow(std::shared_ptr<NSShadow> shadow)
{
  shadow_ = std::move(shadow);
  setNeedsDisplay(true);
}

void NSView::setAlphaValue(CGFloat alpha)
{
  alphaValue_ = std::clamp(alpha, 0.0, 1.0);
  applyOpacity();
}

void NSView::applyOpacity()
{
  const CGFloat opacity = alphaValue_ * (layer_ ? layer_->opacity() : 1.0f);
  auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget_->graphicsEffect());
  if (opacity >= 1) {
    if (effect)
      widget_->setGraphicsEffect(nullptr);
    return;
  }
  if (!effect) {
    effect = new QGraphicsOpacityEffect(widget_.get());
    widget_->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

void NSView::setHidden(bool hidden)
{
  if (hidden == hidden_)
    return;
  hidden_ = hidden;
  widget_->setVisible(!hidden && superview_ && !superview_->showsSnapshot_);
  if (hidden && window_) {
    // Hiding the first responder (or its ancestor) hands first responder to the window.
    auto first = std::dynamic_pointer_cast<NSView>(window_->firstResponder());
    if (first && first->isDescendant(this))
      window_->makeFirstResponder(nullptr);
  }
  markWindowForLayout();
  if (hidden)
    viewDidHide();
  else
    viewDidUnhide();
}

bool NSView::isHiddenOrHasHiddenAncestor() const
{
  for (const NSView* view = this; view; view = view->superview_)
    if (view->hidden_)
      return true;
  return false;
}

void NSView::setToolTip(std::optional<std::string> toolTip)
{
  toolTip_ = std::move(toolTip);
  widget_->setToolTip(toolTip_ ? QString::fromStdString(*toolTip_) : QString());
}

// Appearance

void NSView::setAppearance(std::shared_ptr<NSAppearance> appearance)
{
  appearance_ = std::move(appearance);
  deliverAppearanceChange(nullptr);
}

std::shared_ptr<NSAppearance> NSView::effectiveAppearance() const
{
  for (const NSView* view = this; view; view = view->superview_)
    if (view->appearance_)
      return view->appearance_;
  return window_ ? window_->effectiveAppearance() : ApplicationAppearance::effectiveAppearance();
}

void NSView::deliverAppearanceChange(const NSAppearance*)
{
  auto now = effectiveAppearance();
  const bool changed = lastEffectiveAppearance_ && lastEffectiveAppearance_ != now;
  lastEffectiveAppearance_ = now;
  if (changed) {
    // Colours the view re-resolves here follow its own appearance.
    detail::AppearanceScope scope(now);
    viewDidChangeEffectiveAppearance();
    setNeedsDisplay(true);
  }
  auto children = subviews_;
  for (auto& subview : children)
    subview->deliverAppearanceChange(now.get());
}

// Animation

NSViewAnimator NSView::animator()
{
  return NSViewAnimator(std::static_pointer_cast<NSView>(shared_from_this()));
}

void NSView::registerAnimatableKey(const std::string& key, std::function<CGFloat()> getter,
                                   std::function<void(CGFloat)> setter)
{
  animatableKeys_[key] = {std::move(getter), std::move(setter)};
}

std::optional<CGFloat> NSView::valueForAnimatableKey(const std::string& key) const
{
  auto found = animatableKeys_.find(key);
  return found == animatableKeys_.end() ? std::nullopt : std::optional(found->second.getter());
}

void NSView::setValueForAnimatableKey(const std::string& key, CGFloat value)
{
  auto found = animatableKeys_.find(key);
  if (found != animatableKeys_.end())
    found->second.setter(value);
}

// Input and focus

NSView* NSView::hitTest(NSPoint point)
{
  if (hidden_ || !frame_.contains(point))
    return nullptr;
  const NSPoint local = superview_ ? convertFrom(point, superview_) : fromWindow(point);
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if (NSView* hit = (*it)->hitTest(local))
      return hit;
  return this;
}

bool NSView::acceptsFirstMouse(const NSEvent*) const { return false; }

bool NSView::performKeyEquivalent(const NSEvent& event)
{
  auto children = subviews_;
  for (auto& subview : children)
    if (!subview->isHidden() && subview->performKeyEquivalent(event))
      return true;
  return false;
}

void NSView::setFocusRingType(NSFocusRingType type)
{
  focusRingType_ = type;
  noteFocusRingMaskChanged();
}

// The ring reaches outside the view, where the superview paints it.
void NSView::noteFocusRingMaskChanged()
{
  setNeedsDisplay(true);
  if (superview_)
    superview_->setNeedsDisplay(true);
}

bool NSView::canBecomeKeyView() const
{
  return acceptsFirstResponder() && !isHiddenOrHasHiddenAncestor() && !visibleRect().isEmpty();
}

void NSView::setNextKeyView(const std::shared_ptr<NSView>& view)
{
  nextKeyView_ = view;
  if (view)
    view->previousKeyView_ = std::static_pointer_cast<NSView>(shared_from_this());
}

void NSView::addTrackingArea(const std::shared_ptr<NSTrackingArea>& area)
{
  if (area && std::find(trackingAreas_.begin(), trackingAreas_.end(), area) == trackingAreas_.end())
    trackingAreas_.push_back(area);
}

void NSView::removeTrackingArea(const std::shared_ptr<NSTrackingArea>& area) { std::erase(trackingAreas_, area); }

void NSView::addCursorRect(NSRect rect, const std::shared_ptr<NSCursor>& cursor)
{
  cursorRects_.push_back({rect, cursor});
  if (cursor)
    widget_->setCursor(QCursor(qtShape(cursor->kind())));
}

void NSView::discardCursorRects()
{
  cursorRects_.clear();
  widget_->unsetCursor();
}

std::shared_ptr<NSCursor> NSView::cursorAt(NSPoint point) const
{
  for (const auto& entry : cursorRects_)
    if (entry.rect.contains(point))
      return entry.cursor;
  return nullptr;
}

// Drop destination: the defaults refuse.

void NSView::registerForDraggedTypes(const std::vector<std::string>& types)
{
  for (const auto& type : types)
    if (std::find(draggedTypes_.begin(), draggedTypes_.end(), type) == draggedTypes_.end())
      draggedTypes_.push_back(type);
}

void NSView::unregisterDraggedTypes() { draggedTypes_.clear(); }
NSDragOperation NSView::draggingEntered(NSDraggingInfo&) { return NSDragOperation::none; }
NSDragOperation NSView::draggingUpdated(NSDraggingInfo&) { return dragOperation_; }
void NSView::draggingExited(NSDraggingInfo*) {}
bool NSView::prepareForDragOperation(NSDraggingInfo&) { return true; }
bool NSView::performDragOperation(NSDraggingInfo&) { return false; }
void NSView::concludeDragOperation(NSDraggingInfo*) {}

// Responder chain

std::shared_ptr<NSResponder> NSView::nextResponder() const
{
  if (auto explicitNext = explicitNextResponder_.lock())
    return explicitNext;
  // A controller follows its view once the view is loaded.
  if (auto controller = controller_.lock(); controller && controller->view_.get() == this)
    return controller;
  return naturalNextResponder();
}

std::shared_ptr<NSResponder> NSView::naturalNextResponder() const
{
  // The content view hands on to its window, past the frame view.
  if (window_ && (window_->contentView().get() == this || !superview_))
    return window();
  if (superview_)
    return superview();
  return nullptr;
}

void NSView::setNextResponder(const std::shared_ptr<NSResponder>& responder) { explicitNextResponder_ = responder; }
