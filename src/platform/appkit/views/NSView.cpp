#include "platform/appkit/views/NSView.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/views/NSCursor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/AppearanceTransition.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/detail/LayerPainter.h"
#include "platform/appkit/views/detail/FocusRing.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/appkit/views/detail/OverhangWidget.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCursor>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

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
    subview->dropOverhang();
    subview->superview_ = nullptr;
    subview->widget_->setParent(nullptr);
    subview->setWindowRecursively(nullptr);
  }
  dropOverhang();
  if (layer_)
    layer_->setChangeHandler(nullptr);
  for (auto& constraint : constraints_)
    constraint->installedOn_ = nullptr;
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
  restackSubviewWidgets();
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
  superview->restackSubviewWidgets();
  placeWidget();
  widget_->setVisible(!hidden_ && !superview->showsSnapshot_);
  setWindowRecursively(superview->window_);
  if (auto* engine = layoutEngine())
    engine->subtreeAdded(*this);
  markWindowForLayout();
  superview->didAddSubview(this);
}

void NSView::detach()
{
  NSView* parent = superview_;
  auto self = std::static_pointer_cast<NSView>(shared_from_this()); // the list may hold the last reference
  detail::AppearanceTransition appearance(*this, window_, nullptr);
  if (window_) {
    // A first responder leaving its window stops being one, as when it is hidden.
    auto first = std::dynamic_pointer_cast<NSView>(window_->firstResponder());
    if (first && first->isDescendant(this))
      window_->makeFirstResponder(nullptr);
  }
  parent->willRemoveSubview(this);
  dropConstraintsNamingSubtree();
  if (auto* engine = layoutEngine())
    engine->subtreeRemoved(*this);
  if (window_)
    viewWillMove(nullptr);
  std::erase(parent->subviews_, self);
  dropOverhang();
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
  lastVisibleInWindow_.reset();
  if (window)
    needsLayout_ = true; // laid out once on arrival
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
void NSView::didAddSubview(NSView*) {}
void NSView::willRemoveSubview(NSView*) {}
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
  if (auto* engine = layoutEngine())
    engine->frameChanged(*this);
  markWindowForLayout();
  if (superview_)
    superview_->subviewFrameDidChange(*this);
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
  if (auto* engine = layoutEngine())
    engine->boundsOriginChanged(*this);
  markWindowForLayout();
  if (postsBoundsChanged_)
    NotificationCenter::defaultCenter().post(boundsDidChangeNotification,
                                             NotificationObject(std::any(weak_from_this().lock()), dynamic_cast<const void*>(this)));
}

void NSView::setBoundsScale(CGFloat scale)
{
  if (scale <= 0 || scale == boundsScale_)
    return;
  boundsScale_ = scale;
  placeSubviewWidgets();
  setNeedsDisplay(true);
  markWindowForLayout();
}

CGFloat NSView::drawingScale() const
{
  CGFloat scale = 1;
  for (const NSView* view = this; view; view = view->superview_)
    scale *= view->boundsScale_;
  return scale;
}

void NSView::resizeSubviews(NSSize oldSize)
{
  // In the subviews' units: the bounds'.
  const CGFloat dw = (frame_.width() - oldSize.width) / boundsScale_;
  const CGFloat dh = (frame_.height() - oldSize.height) / boundsScale_;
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
  CGFloat scale = 1;
  if (superview_) {
    superBounds = superview_->bounds();
    superFlipped = superview_->isFlipped();
    scale = superview_->boundsScale_;
  } else {
    // A root view sits in its window (or nowhere) with its frame's origin as the
    // window's bottom left.
    superBounds = {frame_.origin, frame_.size};
  }
  QRectF rect = detail::Geometry::widgetRect(frame_, superBounds, superFlipped);
  if (scale != 1)
    rect = QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
  widget_->setGeometry(detail::Geometry::pixelRect(rect));
  refreshOverhang();
}

// Qt stacks later siblings on top: restack to match the list, each view's overhang
// right under it.
void NSView::restackSubviewWidgets()
{
  for (auto& subview : subviews_) {
    if (subview->overhang_)
      subview->overhang_->raise();
    subview->widget_->raise();
  }
}

void NSView::refreshOverhang()
{
  // Most views cast nothing: no need to measure.
  const bool mayOverhang = shadow_ ||
                           (layer_ && (layer_->shadowColor() || !layer_->sublayers().empty() ||
                                       !CATransform3DIsIdentity(layer_->transform()) || layer_->hasAnimations())) ||
                           detail::FocusRing::isShown(*this);
  if (!mayOverhang && !overhang_)
    return;
  const QRect area = superview_ ? detail::LayerPainter::overhangRect(*this) : QRect();
  if (area.isEmpty()) {
    if (overhang_)
      overhang_->hide();
    return;
  }
  if (!overhang_ || overhang_->parentWidget() != superview_->widget_.get()) {
    dropOverhang();
    overhang_ = new detail::OverhangWidget(*this);
    overhang_->setParent(superview_->widget_.get());
    overhang_->stackUnder(widget_.get());
  }
  overhang_->setGeometry(area);
  overhang_->setVisible(!superview_->showsSnapshot_);
  overhang_->update();
}

void NSView::dropOverhang()
{
  delete overhang_;
  overhang_ = nullptr;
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
    const CGFloat s = view->boundsScale_;
    const CGFloat x = view->frame_.minX() + (point.x - view->boundsOrigin_.x) * s;
    const CGFloat y = view->isFlipped() == parentFlipped
                          ? view->frame_.minY() + (point.y - view->boundsOrigin_.y) * s
                          : view->frame_.maxY() - (point.y - view->boundsOrigin_.y) * s;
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
    const CGFloat s = view->boundsScale_;
    const CGFloat x = (point.x - view->frame_.minX()) / s + view->boundsOrigin_.x;
    const CGFloat y = view->isFlipped() == parentFlipped ? (point.y - view->frame_.minY()) / s + view->boundsOrigin_.y
                                                         : (view->frame_.maxY() - point.y) / s + view->boundsOrigin_.y;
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

NSSize NSView::intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }

void NSView::invalidateIntrinsicContentSize()
{
  setNeedsLayout(true);
  if (superview_)
    superview_->setNeedsLayout(true);
  if (auto* engine = layoutEngine())
    engine->intrinsicSizeInvalidated(*this);
}

NSLayoutPriority NSView::contentHuggingPriority(NSLayoutConstraintOrientation orientation) const
{
  return hugging_[int(orientation)];
}

void NSView::setContentHuggingPriority(NSLayoutPriority priority, NSLayoutConstraintOrientation orientation)
{
  hugging_[int(orientation)] = priority;
  invalidateIntrinsicContentSize();
}

NSLayoutPriority NSView::contentCompressionResistancePriority(NSLayoutConstraintOrientation orientation) const
{
  return compressionResistance_[int(orientation)];
}

void NSView::setContentCompressionResistancePriority(NSLayoutPriority priority,
                                                     NSLayoutConstraintOrientation orientation)
{
  compressionResistance_[int(orientation)] = priority;
  invalidateIntrinsicContentSize();
}

void NSView::setNeedsLayout(bool needsLayout)
{
  needsLayout_ = needsLayout;
  if (needsLayout)
    markWindowForLayout();
}

void NSView::layout() {}

void NSView::layoutSubtreeIfNeeded()
{
  assertMainThread("NSView::layoutSubtreeIfNeeded");
  if (auto* engine = layoutEngine()) {
    engine->runPass();
    return;
  }
  NSView* top = this;
  while (top->superview_)
    top = top->superview_;
  if (top->window_) // a content view whose window has moved on
    return;
  detail::LayoutEngine::layoutDetachedTree(*top);
}

void NSView::setNeedsUpdateConstraints(bool needs)
{
  needsUpdateConstraints_ = needs;
  if (needs)
    markWindowForLayout();
}

NSSize NSView::fittingSize() const { return detail::LayoutEngine::fittingSize(*this); }

void NSView::setTranslatesAutoresizingMaskIntoConstraints(bool translates)
{
  if (translates == translatesMask_)
    return;
  translatesMask_ = translates;
  if (auto* engine = layoutEngine())
    engine->translatesChanged(*this);
  markWindowForLayout();
}

void NSView::markWindowForLayout()
{
  if (window_)
    window_->setNeedsLayoutPass();
}

detail::LayoutEngine* NSView::layoutEngine() const
{
  if (!window_)
    return nullptr;
  auto& engine = window_->layoutEngine();
  return engine.root() ? &engine : nullptr;
}

// Constraints

void NSView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
  if (!constraint)
    return;
  for (const auto& item : {constraint->firstItem(), constraint->secondItem()})
    if (item && !item->isDescendant(this))
      throw std::invalid_argument("Unable to install " + constraint->description() +
                                  " on a view that is not an ancestor of its items");
  installConstraint(constraint);
}

void NSView::addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
  for (const auto& constraint : constraints)
    addConstraint(constraint);
}

void NSView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
  if (constraint && constraint->installedOn_ == this)
    uninstallConstraint(constraint);
}

void NSView::removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
  const auto copy = constraints; // may be this view's own list
  for (const auto& constraint : copy)
    removeConstraint(constraint);
}

void NSView::installConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
  assertMainThread("NSView::addConstraint");
  if (constraint->installedOn_ == this)
    return;
  if (constraint->installedOn_)
    constraint->installedOn_->uninstallConstraint(constraint);
  constraints_.push_back(constraint);
  constraint->installedOn_ = this;
  setNeedsLayout(true);
  if (auto* engine = layoutEngine())
    engine->constraintAdded(*constraint);
}

void NSView::uninstallConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
  auto keep = constraint;
  if (auto* engine = layoutEngine())
    engine->constraintRemoved(*constraint);
  std::erase(constraints_, constraint);
  constraint->installedOn_ = nullptr;
  setNeedsLayout(true);
}

// A view leaving its superview takes with it every constraint of the views above
// that names it or a view inside it, as the platform does.
void NSView::dropConstraintsNamingSubtree()
{
  for (NSView* above = superview_; above; above = above->superview_) {
    auto installed = above->constraints_;
    for (const auto& constraint : installed) {
      auto first = constraint->firstItem();
      auto second = constraint->secondItem();
      if ((first && first->isDescendant(this)) || (second && second->isDescendant(this)))
        above->uninstallConstraint(constraint);
    }
  }
}

namespace {
std::weak_ptr<NSView> weakView(const NSView* view)
{
  return std::static_pointer_cast<NSView>(std::const_pointer_cast<NSObject>(view->shared_from_this()));
}
} // namespace

NSLayoutXAxisAnchor NSView::leadingAnchor() const { return {weakView(this), NSLayoutAttribute::leading}; }
NSLayoutXAxisAnchor NSView::trailingAnchor() const { return {weakView(this), NSLayoutAttribute::trailing}; }
NSLayoutXAxisAnchor NSView::leftAnchor() const { return {weakView(this), NSLayoutAttribute::left}; }
NSLayoutXAxisAnchor NSView::rightAnchor() const { return {weakView(this), NSLayoutAttribute::right}; }
NSLayoutXAxisAnchor NSView::centerXAnchor() const { return {weakView(this), NSLayoutAttribute::centerX}; }
NSLayoutYAxisAnchor NSView::topAnchor() const { return {weakView(this), NSLayoutAttribute::top}; }
NSLayoutYAxisAnchor NSView::bottomAnchor() const { return {weakView(this), NSLayoutAttribute::bottom}; }
NSLayoutYAxisAnchor NSView::centerYAnchor() const { return {weakView(this), NSLayoutAttribute::centerY}; }
NSLayoutDimension NSView::widthAnchor() const { return {weakView(this), NSLayoutAttribute::width}; }
NSLayoutDimension NSView::heightAnchor() const { return {weakView(this), NSLayoutAttribute::height}; }

std::shared_ptr<NSView> NSView::enclosingScrollView() const
{
  for (NSView* view = superview_; view; view = view->superview_)
    if (view->isScrollView())
      return std::static_pointer_cast<NSView>(view->shared_from_this());
  return nullptr;
}

void NSView::scroll(NSPoint point)
{
  for (NSView* view = superview_; view; view = view->superview_)
    if (view->isClipView()) {
      view->scrollTo(convertTo(point, view));
      return;
    }
}

bool NSView::scrollToVisible(NSRect rect)
{
  bool scrolled = false;
  for (NSView* clip = superview_; clip; clip = clip->superview_) {
    if (!clip->isClipView())
      continue;
    const NSRect wanted = convertTo(rect, clip);
    const NSRect visible = clip->bounds();
    auto fit = [](CGFloat origin, CGFloat extent, CGFloat min, CGFloat max) {
      if (max - min > extent || min < origin)
        return min;
      if (max > origin + extent)
        return max - extent;
      return origin;
    };
    const NSPoint origin{fit(visible.minX(), visible.width(), wanted.minX(), wanted.maxX()),
                         fit(visible.minY(), visible.height(), wanted.minY(), wanted.maxY())};
    if (origin != visible.origin) {
      clip->scrollTo(origin);
      scrolled = scrolled || clip->bounds().origin != visible.origin;
    }
  }
  return scrolled;
}

NSUserInterfaceLayoutDirection NSView::userInterfaceLayoutDirection() const
{
  return layoutDirection_.value_or(NSPlatformSettings::shared().userInterfaceLayoutDirection());
}

// Display

void NSView::setNeedsDisplay(bool needsDisplay)
{
  needsDisplay_ = needsDisplay;
  if (needsDisplay) {
    widget_->update();
    if (overhang_)
      overhang_->update();
  }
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
  } else {
    layer_ = std::make_shared<CALayer>();
    layer_->setFrame(bounds());
    layer_->setChangeHandler([this] { layerChanged(); });
  }
  updateCompositing();
  setNeedsDisplay(true);
}

void NSView::layerChanged()
{
  setNeedsDisplay(true);
  updateCompositing();
  refreshOverhang();
}

CGFloat NSView::compositedOpacity() const
{
  if (!layer_)
    return alphaValue_;
  return alphaValue_ * (layer_->hasAnimations() ? layer_->presentation()->opacity() : layer_->opacity());
}

// Child widgets can follow neither a transform nor a group opacity: while the layer
// is transformed or the view is translucent, it paints a snapshot of its subtree
// (transformed, veiled) instead of the live children. Rounded corners that mask clip
// the widget, and with it the children, to the rounded outline.
void NSView::updateCompositing()
{
  auto shown = layer_ && layer_->hasAnimations() ? layer_->presentation() : layer_;
  const bool rounded = shown && shown->masksToBounds() && shown->cornerRadius() > 0;
  if (rounded) {
    const QRectF rect(0, 0, frame_.width(), frame_.height());
    widget_->setMask(QRegion(detail::LayerPainter::outline(rect, *shown, isFlipped()).toFillPolygon().toPolygon()));
    hasCornerMask_ = true;
  } else if (hasCornerMask_) {
    widget_->clearMask();
    hasCornerMask_ = false;
  }
  const bool transformed = shown && !CATransform3DIsIdentity(shown->transform());
  const bool snapshot = transformed || compositedOpacity() < 1;
  if (snapshot == showsSnapshot_)
    return;
  showsSnapshot_ = snapshot;
  for (auto& subview : subviews_) {
    subview->widget_->setVisible(!subview->hidden_ && !showsSnapshot_);
    subview->refreshOverhang();
  }
}

void NSView::setShadow(std::shared_ptr<NSShadow> shadow)
{
  shadow_ = std::move(shadow);
  setNeedsDisplay(true);
  refreshOverhang();
}

void NSView::setAlphaValue(CGFloat alpha)
{
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha == alphaValue_)
    return;
  alphaValue_ = alpha;
  updateCompositing();
  setNeedsDisplay(true);
  if (superview_)
    superview_->setNeedsDisplay(true); // its shadow, painted by the superview
}

void NSView::setHidden(bool hidden)
{
  if (hidden == hidden_)
    return;
  hidden_ = hidden;
  widget_->setVisible(!hidden && superview_ && !superview_->showsSnapshot_);
  refreshOverhang();
  if (hidden && window_) {
    // Hiding the first responder (or its ancestor) hands first responder to the window.
    auto first = std::dynamic_pointer_cast<NSView>(window_->firstResponder());
    if (first && first->isDescendant(this))
      window_->makeFirstResponder(nullptr);
  }
  if (superview_)
    superview_->setNeedsUpdateConstraints(true); // a stack view drops hidden views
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

// Declarative environment

std::shared_ptr<NSFont> NSView::environmentFont() const
{
  for (const NSView* view = this; view; view = view->superview_)
    if (view->environmentFont_)
      return view->environmentFont_;
  return nullptr;
}

namespace {
void textFontChanged(NSView& view)
{
  view.invalidateIntrinsicContentSize();
  view.setNeedsDisplay(true);
  for (const auto& subview : view.subviews())
    textFontChanged(*subview);
}
} // namespace

void NSView::setEnvironmentFont(std::shared_ptr<NSFont> font)
{
  assertMainThread("NSView.setEnvironmentFont");
  environmentFont_ = std::move(font);
  textFontChanged(*this);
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

// The ring reaches outside the view, where its overhang widget paints it.
void NSView::noteFocusRingMaskChanged()
{
  setNeedsDisplay(true);
  refreshOverhang();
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
