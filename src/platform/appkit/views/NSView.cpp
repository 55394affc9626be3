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
#include "platform/appkit/views/NSViewSizeLimits.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/AppearanceTransition.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/detail/LayerPainter.h"
#include "platform/appkit/views/detail/FocusRing.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/appkit/views/detail/OverhangWidget.h"
#include "platform/appkit/views/detail/ViewImpl.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/ShownAsWritten.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCursor>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

static_assert(NSViewLargestFrameDimension == QWIDGETSIZE_MAX, "a view is as large as its widget can be");

namespace {

// The views whose overhang an ancestor above their superview holds: that overhang
// follows the views between them, which move, hide and leave without telling it.
std::vector<NSView*>& farOverhangs()
{
  // Never destroyed: views outlive the statics at exit.
  static auto* casters = new std::vector<NSView*>();
  return *casters;
}

// Whether a shadow may spread past the view's rectangle, held by its superview: not
// past what clips its subviews on the platform too (a clip view, a layer that masks to
// its bounds), a view that paints its subtree as one picture, or one with a ground of
// its own, which would cover the shadow held under it.
bool letsOverhangPast(const NSView& view, bool showsSnapshot)
{
  if (!view.superview() || view.isClipView() || showsSnapshot)
    return false;
  const auto layer = view.layer();
  if (!layer)
    return true;
  const auto ground = layer->backgroundColor();
  return !layer->masksToBounds() && !(ground && ground->alpha > 0);
}

// What of a shadow's `area` lies round the part of its view that shows, `shown` of
// `own`, all in one view's coordinates.
QRect roundShown(const QRect& area, const QRect& own, const QRect& shown)
{
  if (shown == own)
    return area;
  return area & shown.adjusted(area.left() - own.left(), area.top() - own.top(), area.right() - own.right(),
                               area.bottom() - own.bottom());
}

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

NSView::NSView(NSRect frame, std::unique_ptr<detail::ViewWidget> widget) : impl_(std::make_unique<Impl>())
{
  impl_->frame = frame;
  assertMainThread("NSView");
  impl_->widget = widget ? std::move(widget) : std::make_unique<detail::ViewWidget>(*this);
  placeWidget();
}

NSView::~NSView()
{
  // Qt deletes child widgets with their parent; the views own them, so let go first.
  refreshFarOverhangsWithin(true);
  for (auto& subview : impl_->subviews) {
    subview->dropOverhang();
    subview->impl_->superview = nullptr;
    detail::ViewWidget::detach(*subview->impl_->widget);
    subview->setWindowRecursively(nullptr);
  }
  dropOverhang();
  if (impl_->layer)
    impl_->layer->setChangeHandler(nullptr);
  for (auto& constraint : impl_->constraints)
    constraint->installedOn_ = nullptr;
}

// Tree

std::shared_ptr<NSView> NSView::superview() const
{
  return impl_->superview ? std::static_pointer_cast<NSView>(impl_->superview->weak_from_this().lock()) : nullptr;
}

void NSView::setSubviews(const std::vector<std::shared_ptr<NSView>>& subviews)
{
  auto old = impl_->subviews;
  for (auto& view : old)
    if (std::find(subviews.begin(), subviews.end(), view) == subviews.end())
      view->removeFromSuperview();
  for (auto& view : subviews)
    addSubview(view);
  impl_->subviews = subviews;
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
  if (keep->impl_->superview)
    keep->detach();
  std::size_t at = place == NSWindowOrderingMode::below ? 0 : impl_->subviews.size();
  auto relative = std::find(impl_->subviews.begin(), impl_->subviews.end(), relativeTo);
  if (relativeTo && relative != impl_->subviews.end())
    at = std::size_t(relative - impl_->subviews.begin()) + (place == NSWindowOrderingMode::below ? 0 : 1);
  keep->attach(this, at);
}

void NSView::attach(NSView* superview, std::size_t at)
{
  auto self = std::static_pointer_cast<NSView>(shared_from_this());
  detail::AppearanceTransition appearance(*this, impl_->window, superview->impl_->window);
  if (superview->impl_->window != impl_->window)
    viewWillMove(superview->impl_->window);
  impl_->superview = superview;
  superview->impl_->subviews.insert(superview->impl_->subviews.begin() + long(at), self);
  impl_->widget->setParent(superview->impl_->widget.get());
  superview->restackSubviewWidgets();
  placeWidget();
  impl_->widget->setVisible(!impl_->hidden && !superview->impl_->showsSnapshot);
  setWindowRecursively(superview->impl_->window);
  if (auto* engine = detail::LayoutEngine::placing(*this))
    engine->subtreeAdded(*this);
  markWindowForLayout();
  detail::ViewWidget::contentChanged(*superview);
  superview->didAddSubview(this);
}

void NSView::detach()
{
  NSView* parent = impl_->superview;
  auto self = std::static_pointer_cast<NSView>(shared_from_this()); // the list may hold the last reference
  detail::AppearanceTransition appearance(*this, impl_->window, nullptr);
  if (impl_->window) {
    // A first responder leaving its window stops being one, as when it is hidden.
    auto first = std::dynamic_pointer_cast<NSView>(impl_->window->firstResponder());
    if (first && first->isDescendant(this))
      impl_->window->makeFirstResponder(nullptr);
  }
  parent->willRemoveSubview(this);
  dropConstraintsNamingSubtree();
  if (auto* engine = detail::LayoutEngine::placing(*this))
    engine->subtreeRemoved(*this);
  if (impl_->window)
    viewWillMove(nullptr);
  std::erase(parent->impl_->subviews, self);
  dropOverhang();
  refreshFarOverhangsWithin(true);
  // What the snapshots above kept of it goes: a view made later may take its address.
  detail::ViewWidget::compositingChanged(*this);
  impl_->superview = nullptr;
  impl_->widget->hide();
  detail::ViewWidget::detach(*impl_->widget);
  parent->markWindowForLayout();
  detail::ViewWidget::contentChanged(*parent);
  setWindowRecursively(nullptr);
}

void NSView::removeFromSuperview()
{
  assertMainThread("NSView::removeFromSuperview");
  if (impl_->superview)
    detach();
}

void NSView::setLayerUsesCoreImageFilters(bool uses)
{
  impl_->usesCoreImageFilters = uses;
  if (uses && impl_->layer && !impl_->layer->backgroundFilters())
    impl_->layer->setBackgroundFilters(std::vector<CIFilter>{});
}

bool NSView::isDescendant(const NSView* of) const
{
  for (const NSView* view = this; view; view = view->impl_->superview)
    if (view == of)
      return true;
  return false;
}

std::shared_ptr<NSWindow> NSView::window() const
{
  return impl_->window ? std::static_pointer_cast<NSWindow>(impl_->window->weak_from_this().lock()) : nullptr;
}

void NSView::setWindowRecursively(NSWindow* window)
{
  if (impl_->window == window)
    return;
  impl_->window = window;
  impl_->lastVisibleInWindow.reset();
  if (window)
    impl_->needsLayout = true; // laid out once on arrival
  for (auto& subview : impl_->subviews)
    subview->viewWillMove(window);
  for (auto& subview : impl_->subviews)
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
  if (frame == impl_->frame)
    return;
  const NSSize oldSize = impl_->frame.size;
  impl_->frame = frame;
  placeWidget();
  if (oldSize != frame.size) {
    resizeSubviews(oldSize);
    if (impl_->layer)
      impl_->layer->setFrame({NSZeroPoint, frame.size});
    setNeedsLayout(true);
    setNeedsDisplay(true);
  }
  if (auto* engine = detail::LayoutEngine::placing(*this))
    engine->frameChanged(*this);
  if (impl_->ownLayoutEngine)
    impl_->ownLayoutEngine->frameChanged(*this);
  markWindowForLayout();
  if (impl_->superview) {
    detail::ViewWidget::contentChanged(*impl_->superview);
    impl_->superview->subviewFrameDidChange(*this);
  }
  // Frames change on every layout pass: a change nobody hears builds no notification.
  auto& center = NotificationCenter::defaultCenter();
  if (impl_->postsFrameChanged && center.hasObservers(frameDidChangeNotification, dynamic_cast<const void*>(this)))
    center.post(frameDidChangeNotification,
                NotificationObject(std::any(weak_from_this().lock()), dynamic_cast<const void*>(this)));
}

void NSView::setFrameOrigin(NSPoint origin) { setFrame({origin, impl_->frame.size}); }

void NSView::setFrameSize(NSSize size) { setFrame({impl_->frame.origin, size}); }

void NSView::setBoundsOrigin(NSPoint origin)
{
  if (origin == impl_->boundsOrigin)
    return;
  impl_->boundsOrigin = origin;
  placeSubviewWidgets();
  setNeedsDisplay(true);
  if (auto* engine = layoutEngine())
    engine->boundsOriginChanged(*this);
  markWindowForLayout();
  if (impl_->postsBoundsChanged)
    NotificationCenter::defaultCenter().post(boundsDidChangeNotification,
                                             NotificationObject(std::any(weak_from_this().lock()), dynamic_cast<const void*>(this)));
}

void NSView::setBoundsScale(CGFloat scale)
{
  if (scale <= 0 || scale == impl_->boundsScale)
    return;
  impl_->boundsScale = scale;
  placeSubviewWidgets();
  setNeedsDisplay(true);
  markWindowForLayout();
}

CGFloat NSView::drawingScale() const
{
  CGFloat scale = 1;
  for (const NSView* view = this; view; view = view->impl_->superview)
    scale *= view->impl_->boundsScale;
  return scale;
}

void NSView::resizeSubviews(NSSize oldSize)
{
  // In the subviews' units: the bounds'.
  const CGFloat dw = (impl_->frame.width() - oldSize.width) / impl_->boundsScale;
  const CGFloat dh = (impl_->frame.height() - oldSize.height) / impl_->boundsScale;
  for (auto& subview : impl_->subviews) {
    const auto mask = subview->impl_->autoresizingMask;
    NSRect f = subview->impl_->frame;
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
    if (f != subview->impl_->frame)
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
  if (impl_->superview) {
    superBounds = impl_->superview->bounds();
    superFlipped = impl_->superview->isFlipped();
    scale = impl_->superview->impl_->boundsScale;
  } else {
    // A root view sits in its window (or nowhere) with its frame's origin as the
    // window's bottom left.
    superBounds = {impl_->frame.origin, impl_->frame.size};
  }
  QRectF rect = detail::Geometry::widgetRect(impl_->frame, superBounds, superFlipped);
  if (scale != 1)
    rect = QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
  impl_->widget->setGeometry(detail::Geometry::pixelRect(rect));
  refreshOverhang();
  refreshFarOverhangsWithin(false);
}

// Qt stacks later siblings on top: restack to match the list, each view's overhang
// right under it.
void NSView::restackSubviewWidgets()
{
  // The overhangs this view holds: its subviews' own, and those of views further down
  // whose shadow needs more room than their superviews have.
  std::vector<detail::OverhangWidget*> overhangs;
  for (QObject* child : impl_->widget->children())
    if (auto* overhang = dynamic_cast<detail::OverhangWidget*>(child))
      overhangs.push_back(overhang);
  for (auto& subview : impl_->subviews) {
    for (auto* overhang : overhangs)
      if (overhang->carrier() == subview->impl_->widget.get())
        overhang->raise();
    subview->impl_->widget->raise();
  }
}

void NSView::refreshOverhang()
{
  // Most views cast nothing: no need to measure.
  const bool mayOverhang = impl_->shadow ||
                           (impl_->layer && (impl_->layer->shadowColor() || !impl_->layer->sublayers().empty() ||
                                       !CATransform3DIsIdentity(impl_->layer->transform()) || impl_->layer->hasAnimations())) ||
                           detail::FocusRing::isShown(*this);
  if (!mayOverhang && !impl_->overhang)
    return;
  QRect area = impl_->superview ? detail::LayerPainter::overhangRect(*this) : QRect();
  // Held by the nearest ancestor with room for all of it, as far up as nothing clips;
  // the ancestor's subview on the way is the carrier it lies under.
  NSView* holder = impl_->superview;
  NSView* carrier = this;
  bool hidden = false;
  QRect own = impl_->widget->geometry();
  QRect shown = own; // the part of the view its ancestors on the way show
  while (holder && !area.isEmpty() &&
         !holder->impl_->widget->rect().contains(roundShown(area, own, shown & holder->impl_->widget->rect())) &&
         letsOverhangPast(*holder, holder->impl_->showsSnapshot) &&
         holder->impl_->widget->parentWidget() == holder->impl_->superview->impl_->widget.get()) {
    shown &= holder->impl_->widget->rect();
    const QPoint step = holder->impl_->widget->pos();
    area.translate(step);
    own.translate(step);
    shown.translate(step);
    carrier = holder;
    holder = holder->impl_->superview;
    hidden = hidden || carrier->impl_->hidden;
  }
  if (holder) {
    area &= holder->impl_->widget->rect();
    shown &= holder->impl_->widget->rect();
  }
  // Held further up, it paints only round the part of the view that shows: none where
  // an ancestor cuts the view off (a box still growing to the list it holds), nor
  // beside that part.
  QRegion painted(area);
  if (holder != impl_->superview && shown != own)
    painted = QRegion(roundShown(area, own, shown)) - (QRegion(own) - QRegion(shown));
  // Followed while held further up, shown or not: the box that cuts it off may grow.
  const auto follow = [this, far = holder != impl_->superview] {
    auto& casters = farOverhangs();
    if (far != (std::find(casters.begin(), casters.end(), this) != casters.end())) {
      if (far)
        casters.push_back(this);
      else
        std::erase(casters, this);
    }
  };
  if (area.isEmpty() || hidden || painted.isEmpty()) {
    // Kept hidden only where it would show again: one held elsewhere goes, so that no
    // ancestor it is no longer followed under takes it along when Qt deletes its widget.
    if (impl_->overhang && (!holder || impl_->overhang->parentWidget() != holder->impl_->widget.get()))
      dropOverhang();
    else if (impl_->overhang)
      impl_->overhang->hide();
    follow();
    return;
  }
  QWidget* parent = holder->impl_->widget.get();
  QWidget& under = *carrier->impl_->widget;
  if (!impl_->overhang || impl_->overhang->parentWidget() != parent) {
    dropOverhang();
    impl_->overhang = new detail::OverhangWidget(*this, under);
    impl_->overhang->setParent(parent);
    impl_->overhang->stackUnder(&under);
  } else if (impl_->overhang->carrier() != &under) {
    impl_->overhang->setCarrier(under);
    impl_->overhang->stackUnder(&under);
  }
  impl_->overhang->setGeometry(area);
  if (painted == QRegion(area))
    impl_->overhang->clearMask();
  else
    impl_->overhang->setMask(painted.translated(-area.topLeft()));
  impl_->overhang->setVisible(!impl_->superview->impl_->showsSnapshot);
  impl_->overhang->update();
  follow();
}

void NSView::dropOverhang()
{
  delete impl_->overhang;
  impl_->overhang = nullptr;
  std::erase(farOverhangs(), this);
}

// Each overhang held above the superview of its caster inside `view` (or `view`'s
// own) measured again, or let go when `view` leaves its place, as the tree, sizes or
// visibility change.
void NSView::refreshFarOverhangsWithin(bool drop)
{
  if (farOverhangs().empty())
    return;
  const auto casters = farOverhangs(); // refreshing changes the list
  for (NSView* caster : casters) {
    if ((caster == this && !drop) || !caster->isDescendant(this))
      continue;
    if (drop)
      caster->dropOverhang();
    else
      caster->refreshOverhang();
  }
}

void NSView::placeSubviewWidgets()
{
  for (auto& subview : impl_->subviews)
    subview->placeWidget();
}

NSRect NSView::visibleRect() const
{
  if (isHiddenOrHasHiddenAncestor())
    return NSZeroRect;
  NSRect visible = bounds();
  if (impl_->superview) {
    const NSRect parentVisible = impl_->superview->visibleRect();
    visible = visible.intersection(convertFrom(parentVisible, impl_->superview));
  }
  return visible;
}

NSPoint NSView::toWindow(NSPoint point) const
{
  for (const NSView* view = this; view; view = view->impl_->superview) {
    const bool parentFlipped = view->impl_->superview && view->impl_->superview->isFlipped();
    const CGFloat s = view->impl_->boundsScale;
    const CGFloat x = view->impl_->frame.minX() + (point.x - view->impl_->boundsOrigin.x) * s;
    const CGFloat y = view->isFlipped() == parentFlipped
                          ? view->impl_->frame.minY() + (point.y - view->impl_->boundsOrigin.y) * s
                          : view->impl_->frame.maxY() - (point.y - view->impl_->boundsOrigin.y) * s;
    point = {x, y};
  }
  return point;
}

NSPoint NSView::fromWindow(NSPoint point) const
{
  std::vector<const NSView*> chain;
  for (const NSView* view = this; view; view = view->impl_->superview)
    chain.push_back(view);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const NSView* view = *it;
    const bool parentFlipped = view->impl_->superview && view->impl_->superview->isFlipped();
    const CGFloat s = view->impl_->boundsScale;
    const CGFloat x = (point.x - view->impl_->frame.minX()) / s + view->impl_->boundsOrigin.x;
    const CGFloat y = view->isFlipped() == parentFlipped ? (point.y - view->impl_->frame.minY()) / s + view->impl_->boundsOrigin.y
                                                         : (view->impl_->frame.maxY() - point.y) / s + view->impl_->boundsOrigin.y;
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
  if (impl_->superview)
    impl_->superview->setNeedsLayout(true);
  if (auto* engine = detail::LayoutEngine::placing(*this))
    engine->intrinsicSizeInvalidated(*this);
}

NSLayoutPriority NSView::contentHuggingPriority(NSLayoutConstraintOrientation orientation) const
{
  return impl_->hugging[int(orientation)];
}

void NSView::setContentHuggingPriority(NSLayoutPriority priority, NSLayoutConstraintOrientation orientation)
{
  impl_->hugging[int(orientation)] = priority;
  invalidateIntrinsicContentSize();
}

NSLayoutPriority NSView::contentCompressionResistancePriority(NSLayoutConstraintOrientation orientation) const
{
  return impl_->compressionResistance[int(orientation)];
}

void NSView::setContentCompressionResistancePriority(NSLayoutPriority priority,
                                                     NSLayoutConstraintOrientation orientation)
{
  impl_->compressionResistance[int(orientation)] = priority;
  invalidateIntrinsicContentSize();
}

void NSView::setNeedsLayout(bool needsLayout)
{
  impl_->needsLayout = needsLayout;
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
  while (top->impl_->superview)
    top = top->impl_->superview;
  if (top->impl_->window) // a content view whose window has moved on
    return;
  detail::LayoutEngine::layoutDetachedTree(*top);
}

void NSView::setNeedsUpdateConstraints(bool needs)
{
  impl_->needsUpdateConstraints = needs;
  if (needs)
    markWindowForLayout();
}

NSSize NSView::fittingSize() const { return detail::LayoutEngine::fittingSize(*this); }

void NSView::setTranslatesAutoresizingMaskIntoConstraints(bool translates)
{
  if (translates == impl_->translatesMask)
    return;
  impl_->translatesMask = translates;
  if (auto* engine = detail::LayoutEngine::placing(*this))
    engine->translatesChanged(*this);
  markWindowForLayout();
}

void NSView::markWindowForLayout()
{
  if (impl_->window)
    impl_->window->setNeedsLayoutPass();
}

// A view that lays out on its own (an item of a collection view) has its own engine
// for its subtree; it is placed by the engine above it.
detail::LayoutEngine* NSView::layoutEngine() const
{
  for (const NSView* view = this; view; view = view->impl_->superview)
    if (view->impl_->ownLayoutEngine)
      return view->impl_->ownLayoutEngine.get();
  if (!impl_->window)
    return nullptr;
  auto& engine = impl_->window->layoutEngine();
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
  impl_->constraints.push_back(constraint);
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
  std::erase(impl_->constraints, constraint);
  constraint->installedOn_ = nullptr;
  setNeedsLayout(true);
}

// A view leaving its superview takes with it every constraint of the views above
// that names it or a view inside it, as the platform does.
void NSView::dropConstraintsNamingSubtree()
{
  for (NSView* above = impl_->superview; above; above = above->impl_->superview) {
    auto installed = above->impl_->constraints;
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
  for (NSView* view = impl_->superview; view; view = view->impl_->superview)
    if (view->isScrollView())
      return std::static_pointer_cast<NSView>(view->shared_from_this());
  return nullptr;
}

void NSView::scroll(NSPoint point)
{
  for (NSView* view = impl_->superview; view; view = view->impl_->superview)
    if (view->isClipView()) {
      view->scrollTo(convertTo(point, view));
      return;
    }
}

bool NSView::scrollToVisible(NSRect rect)
{
  bool scrolled = false;
  for (NSView* clip = impl_->superview; clip; clip = clip->impl_->superview) {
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
  return impl_->layoutDirection.value_or(NSPlatformSettings::shared().userInterfaceLayoutDirection());
}

// Display

void NSView::setNeedsDisplay(bool needsDisplay)
{
  impl_->needsDisplay = needsDisplay;
  if (needsDisplay) {
    impl_->widget->update();
    if (impl_->overhang)
      impl_->overhang->update();
    detail::ViewWidget::contentChanged(*this);
  }
}

void NSView::setNeedsDisplayInRect(NSRect) { setNeedsDisplay(true); }

void NSView::display()
{
  impl_->widget->repaint();
  impl_->needsDisplay = false;
}

void NSView::draw(NSRect) {}

void NSView::setWantsLayer(bool wantsLayer)
{
  if (wantsLayer == (impl_->layer != nullptr))
    return;
  if (!wantsLayer) {
    impl_->layer->setChangeHandler(nullptr);
    impl_->layer.reset();
  } else {
    impl_->layer = std::make_shared<CALayer>();
    impl_->layer->setFrame(bounds());
    impl_->layer->setChangeHandler([this] { layerChanged(); });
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
  if (!impl_->layer)
    return impl_->alphaValue;
  return impl_->alphaValue * (impl_->layer->hasAnimations() ? impl_->layer->presentation()->opacity() : impl_->layer->opacity());
}

// Child widgets can follow neither a transform nor a group opacity: while the layer
// is transformed or the view is translucent, it paints a snapshot of its subtree
// (transformed, veiled) instead of the live children. Rounded corners that mask clip
// the widget, and with it the children, to the rounded outline.
void NSView::updateCompositing()
{
  auto shown = impl_->layer && impl_->layer->hasAnimations() ? impl_->layer->presentation() : impl_->layer;
  const bool rounded = shown && shown->masksToBounds() && shown->cornerRadius() > 0;
  if (rounded) {
    const QRectF rect(0, 0, impl_->frame.width(), impl_->frame.height());
    impl_->widget->setMask(QRegion(detail::LayerPainter::outline(rect, *shown, isFlipped()).toFillPolygon().toPolygon()));
    impl_->hasCornerMask = true;
  } else if (impl_->hasCornerMask) {
    impl_->widget->clearMask();
    impl_->hasCornerMask = false;
  }
  const bool transformed = shown && !CATransform3DIsIdentity(shown->transform());
  const bool snapshot = transformed || compositedOpacity() < 1;
  if (snapshot == impl_->showsSnapshot)
    return;
  impl_->showsSnapshot = snapshot;
  impl_->widget->dropSnapshot();
  for (auto& subview : impl_->subviews) {
    subview->impl_->widget->setVisible(!subview->impl_->hidden && !impl_->showsSnapshot);
    subview->refreshOverhang();
  }
  refreshFarOverhangsWithin(false);
}

void NSView::setShadow(std::shared_ptr<NSShadow> shadow)
{
  impl_->shadow = std::move(shadow);
  setNeedsDisplay(true);
  refreshOverhang();
}

void NSView::setAlphaValue(CGFloat alpha)
{
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha == impl_->alphaValue)
    return;
  impl_->alphaValue = alpha;
  updateCompositing();
  // Drawn again at the new opacity; what it draws is unchanged, so a snapshot of it
  // is kept.
  impl_->widget->update();
  if (impl_->overhang)
    impl_->overhang->update();
  if (impl_->superview) {
    detail::ViewWidget::compositingChanged(*this);
    // Its shadow, or what else reaches past it, the superview paints.
    if (!detail::LayerPainter::overhangRect(*this).isEmpty())
      impl_->superview->setNeedsDisplay(true);
  }
}

void NSView::setHidden(bool hidden)
{
  if (hidden == impl_->hidden)
    return;
  impl_->hidden = hidden;
  impl_->widget->setVisible(!hidden && impl_->superview && !impl_->superview->impl_->showsSnapshot);
  refreshOverhang();
  refreshFarOverhangsWithin(false);
  if (impl_->superview)
    detail::ViewWidget::contentChanged(*impl_->superview);
  if (hidden && impl_->window) {
    // Hiding the first responder (or its ancestor) hands first responder to the window.
    auto first = std::dynamic_pointer_cast<NSView>(impl_->window->firstResponder());
    if (first && first->isDescendant(this))
      impl_->window->makeFirstResponder(nullptr);
  }
  if (impl_->superview)
    impl_->superview->setNeedsUpdateConstraints(true); // a stack view drops hidden views
  markWindowForLayout();
  if (hidden)
    viewDidHide();
  else
    viewDidUnhide();
}

bool NSView::isHiddenOrHasHiddenAncestor() const
{
  for (const NSView* view = this; view; view = view->impl_->superview)
    if (view->impl_->hidden)
      return true;
  return false;
}

void NSView::setToolTip(std::optional<std::string> toolTip)
{
  impl_->toolTip = std::move(toolTip);
  impl_->widget->setToolTip(impl_->toolTip ? detail::ShownAsWritten::toolTip(*impl_->toolTip) : QString());
}

// Declarative environment

std::shared_ptr<NSFont> NSView::environmentFont() const
{
  for (const NSView* view = this; view; view = view->impl_->superview)
    if (view->impl_->environmentFont)
      return view->impl_->environmentFont;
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
  impl_->environmentFont = std::move(font);
  textFontChanged(*this);
}

// Appearance

void NSView::setAppearance(std::shared_ptr<NSAppearance> appearance)
{
  impl_->appearance = std::move(appearance);
  deliverAppearanceChange(nullptr);
}

std::shared_ptr<NSAppearance> NSView::effectiveAppearance() const
{
  for (const NSView* view = this; view; view = view->impl_->superview)
    if (view->impl_->appearance)
      return view->impl_->appearance;
  return impl_->window ? impl_->window->effectiveAppearance() : ApplicationAppearance::effectiveAppearance();
}

void NSView::deliverAppearanceChange(const NSAppearance*)
{
  auto now = effectiveAppearance();
  const bool changed = impl_->lastEffectiveAppearance && impl_->lastEffectiveAppearance != now;
  impl_->lastEffectiveAppearance = now;
  if (changed) {
    // Colours the view re-resolves here follow its own appearance.
    detail::AppearanceScope scope(now);
    viewDidChangeEffectiveAppearance();
    setNeedsDisplay(true);
  }
  auto children = impl_->subviews;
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
  impl_->animatableKeys[key] = {std::move(getter), std::move(setter)};
}

std::optional<CGFloat> NSView::valueForAnimatableKey(const std::string& key) const
{
  auto found = impl_->animatableKeys.find(key);
  return found == impl_->animatableKeys.end() ? std::nullopt : std::optional(found->second.getter());
}

void NSView::setValueForAnimatableKey(const std::string& key, CGFloat value)
{
  auto found = impl_->animatableKeys.find(key);
  if (found != impl_->animatableKeys.end())
    found->second.setter(value);
}

// Input and focus

NSView* NSView::hitTest(NSPoint point)
{
  if (impl_->hidden || !impl_->frame.contains(point))
    return nullptr;
  const NSPoint local = impl_->superview ? convertFrom(point, impl_->superview) : fromWindow(point);
  for (auto it = impl_->subviews.rbegin(); it != impl_->subviews.rend(); ++it)
    if (NSView* hit = (*it)->hitTest(local))
      return hit;
  return this;
}

bool NSView::acceptsFirstMouse(const NSEvent*) const { return false; }

bool NSView::performKeyEquivalent(const NSEvent& event)
{
  auto children = impl_->subviews;
  for (auto& subview : children)
    if (!subview->isHidden() && subview->performKeyEquivalent(event))
      return true;
  return false;
}

void NSView::setFocusRingType(NSFocusRingType type)
{
  impl_->focusRingType = type;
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
  // The view this one linked to before no longer steps back to it.
  if (auto old = impl_->nextKeyView.lock(); old && old != view && old->impl_->previousKeyView.lock().get() == this)
    old->impl_->previousKeyView.reset();
  impl_->nextKeyView = view;
  if (view)
    view->impl_->previousKeyView = std::static_pointer_cast<NSView>(shared_from_this());
}

void NSView::addTrackingArea(const std::shared_ptr<NSTrackingArea>& area)
{
  if (area && std::find(impl_->trackingAreas.begin(), impl_->trackingAreas.end(), area) == impl_->trackingAreas.end())
    impl_->trackingAreas.push_back(area);
}

void NSView::removeTrackingArea(const std::shared_ptr<NSTrackingArea>& area) { std::erase(impl_->trackingAreas, area); }

void NSView::addCursorRect(NSRect rect, const std::shared_ptr<NSCursor>& cursor)
{
  impl_->cursorRects.push_back({rect, cursor});
  if (cursor)
    impl_->widget->setCursor(QCursor(qtShape(cursor->kind())));
}

void NSView::discardCursorRects()
{
  impl_->cursorRects.clear();
  impl_->widget->unsetCursor();
}

std::shared_ptr<NSCursor> NSView::cursorAt(NSPoint point) const
{
  for (const auto& entry : impl_->cursorRects)
    if (entry.rect.contains(point))
      return entry.cursor;
  return nullptr;
}

// Drop destination: the defaults refuse.

void NSView::registerForDraggedTypes(const std::vector<std::string>& types)
{
  for (const auto& type : types)
    if (std::find(impl_->draggedTypes.begin(), impl_->draggedTypes.end(), type) == impl_->draggedTypes.end())
      impl_->draggedTypes.push_back(type);
}

void NSView::unregisterDraggedTypes() { impl_->draggedTypes.clear(); }
NSDragOperation NSView::draggingEntered(NSDraggingInfo&) { return NSDragOperation::none; }
NSDragOperation NSView::draggingUpdated(NSDraggingInfo&) { return impl_->dragOperation; }
void NSView::draggingExited(NSDraggingInfo*) {}
bool NSView::prepareForDragOperation(NSDraggingInfo&) { return true; }
bool NSView::performDragOperation(NSDraggingInfo&) { return false; }
void NSView::concludeDragOperation(NSDraggingInfo*) {}

// Responder chain

std::shared_ptr<NSResponder> NSView::nextResponder() const
{
  if (auto explicitNext = impl_->explicitNextResponder.lock())
    return explicitNext;
  // A controller follows its view once the view is loaded.
  if (auto controller = impl_->controller.lock(); controller && controller->view_.get() == this)
    return controller;
  return naturalNextResponder();
}

std::shared_ptr<NSResponder> NSView::naturalNextResponder() const
{
  // The content view hands on to its window, past the frame view.
  if (impl_->window && (impl_->window->contentView().get() == this || !impl_->superview))
    return window();
  if (impl_->superview)
    return superview();
  return nullptr;
}

void NSView::setNextResponder(const std::shared_ptr<NSResponder>& responder) { impl_->explicitNextResponder = responder; }

// Accessors

const std::vector<std::shared_ptr<NSView>>& NSView::subviews() const
{
  return impl_->subviews;
}

NSRect NSView::frame() const
{
  return impl_->frame;
}

bool NSView::postsBoundsChangedNotifications() const
{
  return impl_->postsBoundsChanged;
}

void NSView::setPostsBoundsChangedNotifications(bool posts)
{
  impl_->postsBoundsChanged = posts;
}

bool NSView::postsFrameChangedNotifications() const
{
  return impl_->postsFrameChanged;
}

void NSView::setPostsFrameChangedNotifications(bool posts)
{
  impl_->postsFrameChanged = posts;
}

NSAutoresizingMaskOptions NSView::autoresizingMask() const
{
  return impl_->autoresizingMask;
}

void NSView::setAutoresizingMask(NSAutoresizingMaskOptions mask)
{
  impl_->autoresizingMask = mask;
}

bool NSView::translatesAutoresizingMaskIntoConstraints() const
{
  return impl_->translatesMask;
}

bool NSView::needsLayout() const
{
  return impl_->needsLayout;
}

bool NSView::needsUpdateConstraints() const
{
  return impl_->needsUpdateConstraints;
}

void NSView::setLayoutCallbacks(LayoutCallbacks callbacks)
{
  impl_->layoutCallbacks = std::move(callbacks);
}

const std::vector<std::shared_ptr<NSLayoutConstraint>>& NSView::constraints() const
{
  return impl_->constraints;
}

void NSView::setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection direction)
{
  impl_->layoutDirection = direction;
}

bool NSView::needsDisplay() const
{
  return impl_->needsDisplay;
}

bool NSView::wantsLayer() const
{
  return impl_->layer != nullptr;
}

std::shared_ptr<CALayer> NSView::layer() const
{
  return impl_->layer;
}

std::shared_ptr<NSShadow> NSView::shadow() const
{
  return impl_->shadow;
}

CGFloat NSView::alphaValue() const
{
  return impl_->alphaValue;
}

bool NSView::isHidden() const
{
  return impl_->hidden;
}

const std::optional<std::string>& NSView::toolTip() const
{
  return impl_->toolTip;
}

bool NSView::layerUsesCoreImageFilters() const
{
  return impl_->usesCoreImageFilters;
}

std::shared_ptr<NSAppearance> NSView::appearance() const
{
  return impl_->appearance;
}

std::map<std::string, std::shared_ptr<CAAnimation>>& NSView::animations()
{
  return impl_->animations;
}

std::shared_ptr<NSView> NSView::nextKeyView() const
{
  return impl_->nextKeyView.lock();
}

std::shared_ptr<NSView> NSView::previousKeyView() const
{
  return impl_->previousKeyView.lock();
}

const std::vector<std::shared_ptr<NSTrackingArea>>& NSView::trackingAreas() const
{
  return impl_->trackingAreas;
}

NSFocusRingType NSView::focusRingType() const
{
  return impl_->focusRingType;
}

const std::vector<std::string>& NSView::registeredDraggedTypes() const
{
  return impl_->draggedTypes;
}

std::shared_ptr<NSMenu> NSView::menu() const
{
  return impl_->menu;
}

void NSView::setMenu(std::shared_ptr<NSMenu> menu)
{
  impl_->menu = std::move(menu);
}

detail::ViewWidget& NSView::widget() const
{
  return *impl_->widget;
}

CGFloat NSView::boundsScale() const
{
  return impl_->boundsScale;
}

NSRect NSView::bounds() const
{
  auto size = impl_->frame.size;
  if (impl_->boundsScale != 1)
    size = {size.width / impl_->boundsScale, size.height / impl_->boundsScale};
  return {impl_->boundsOrigin, size};
}
