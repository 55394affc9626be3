#include "platform/appkit/views/detail/ViewWidget.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/detail/BackdropBlur.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/FocusRing.h"
#include "platform/appkit/graphics/detail/FocusView.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/detail/LayerPainter.h"
#include "platform/appkit/views/detail/ViewImpl.h"
#include "platform/appkit/graphics/detail/PaintContext.h"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <unordered_set>

namespace detail {

namespace {

// The layer's plane transform, about the view's bottom-left corner in AppKit's y-up
// sense, expressed on the widget's y-down pixels.
QTransform layerTransform(const CATransform3D& t, qreal height)
{
  const QTransform toAppKit = Geometry::flipTransform(height);
  const QTransform model(t.m11, t.m12, t.m21, t.m22, t.m41, t.m42);
  return toAppKit * model * toAppKit;
}

// A snapshot's image of a widget of `size` at the screen's scale: transparent.
QImage blankImage(QSize size, qreal scale)
{
  QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  return image;
}

// Whether a kept image still fits a widget of `size` at the screen's scale.
bool fits(const QImage& image, QSize size, qreal scale)
{
  return !image.isNull() && image.size() == size * scale && image.devicePixelRatio() == scale;
}

} // namespace

namespace {
std::unordered_set<const QObject*>& liveViewWidgets()
{
  static std::unordered_set<const QObject*> widgets;
  return widgets;
}
} // namespace

ViewWidget::ViewWidget(NSView& view) : view_(view)
{
  liveViewWidgets().insert(this);
  AccessibleBridge::ensureInstalled();
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

ViewWidget::~ViewWidget() { liveViewWidgets().erase(this); }

ViewWidget* ViewWidget::of(const QObject* object)
{
  // Only the pointer is compared: the object itself is never read.
  return liveViewWidgets().contains(object) ? static_cast<ViewWidget*>(const_cast<QObject*>(object)) : nullptr;
}

void ViewWidget::paintView(QPainter& painter, bool withLayerTransform, const NSRect* dirtyRect)
{
  NSView& view = view_;
  view.viewWillDraw();
  const NSRect bounds = view.bounds();
  const bool flipped = view.isFlipped();
  const QRectF rect(0, 0, bounds.width(), bounds.height());
  auto layer = view.layer();
  if (layer && view.wantsUpdateLayer()) {
    AppearanceScope scope(view.effectiveAppearance());
    view.updateLayer();
  }
  // Only running animations need a presentation copy.
  std::shared_ptr<CALayer> shown = layer && layer->hasAnimations() ? layer->presentation() : layer;
  if (shown && shown->isHidden())
    return;
  painter.save();
  // A magnifying clip view above scales the drawing of its document.
  if (const qreal scale = view.drawingScale(); scale != 1)
    painter.scale(scale, scale);
  if (shown) {
    if (withLayerTransform && !CATransform3DIsIdentity(shown->transform()))
      painter.setTransform(layerTransform(shown->transform(), rect.height()), true);
    LayerPainter::paintBackground(painter, rect, *shown, flipped);
  }
  // A layer background that draw() sets reaches the screen in the same pass on the
  // platform; here the background is already painted, so the view is shown again.
  const auto backgroundBefore = layer ? layer->backgroundColor() : std::nullopt;
  if (!(layer && view.wantsUpdateLayer())) {
    PaintContext context(painter, bounds, flipped, view.effectiveAppearance());
    FocusViewScope focus(&view); // attachment cells draw into the view that draws them
    view.draw(dirtyRect ? *dirtyRect : bounds);
  }
  const bool backgroundChanged = layer && layer->backgroundColor() != backgroundBefore;
  if (shown) {
    LayerPainter::paintSublayers(painter, *layer, bounds, flipped);
    LayerPainter::paintBorder(painter, rect, *shown, flipped);
    layer->displayed();
  }
  painter.restore();
  view.impl_->needsDisplay = false;
  if (backgroundChanged)
    view.setNeedsDisplay(true);
}

void ViewWidget::paintEvent(QPaintEvent*)
{
  if (BackdropBlur::isExcluded(view_))
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (const double blur = BackdropBlur::radius(view_); blur > 0)
    BackdropBlur::paint(painter, *this, blur);
  if (view_.impl_->showsSnapshot) {
    paintSnapshot(painter);
    return;
  }
  paintView(painter);
  if (FocusRing::isShown(view_))
    FocusRing::paint(painter, view_, QRegion(rect()));
  // What subviews paint outside themselves their overhang widgets paint.
}

void ViewWidget::paintSnapshot(QPainter& painter)
{
  auto layer = view_.layer();
  auto shown = layer && layer->hasAnimations() ? layer->presentation() : layer;
  if (shown && shown->isHidden())
    return;
  const qreal opacity = view_.compositedOpacity();
  if (opacity <= 0)
    return;
  const QImage snapshot = fits(snapshot_, size(), devicePixelRatioF()) ? snapshot_ : composeSnapshot();
  if (shown && !CATransform3DIsIdentity(shown->transform()))
    painter.setTransform(layerTransform(shown->transform(), height()), true);
  painter.setOpacity(painter.opacity() * opacity);
  painter.drawImage(QPointF(0, 0), snapshot);
}

QImage ViewWidget::composeSnapshot()
{
  const qreal scale = devicePixelRatioF();
  changedWhilePainting_ = false;
  paintingSnapshot_ = true;
  // Painted into images of its own: what it paints may drop the kept ones meanwhile.
  QImage base = snapshotBase_;
  if (!fits(base, size(), scale)) {
    base = blankImage(size(), scale);
    QPainter basePainter(&base);
    basePainter.setRenderHint(QPainter::Antialiasing);
    paintView(basePainter, false);
    LayerPainter::paintSubviewOverhangs(basePainter, view_);
  }
  QImage snapshot = base.copy();
  std::unordered_map<const NSView*, QImage> parts;
  {
    QPainter snapshotPainter(&snapshot);
    // The live subview widgets are hidden meanwhile; each still renders itself.
    for (const auto& subview : view_.subviews()) {
      if (subview->isHidden())
        continue;
      auto found = snapshotParts_.find(subview.get());
      QImage part = found != snapshotParts_.end() ? std::move(found->second) : QImage();
      QWidget& widget = subview->widget();
      if (!fits(part, widget.size(), scale)) {
        part = blankImage(widget.size(), scale);
        QPainter partPainter(&part);
        partPainter.setRenderHint(QPainter::Antialiasing);
        widget.render(&partPainter, QPoint(), QRegion(), QWidget::DrawChildren);
      }
      snapshotPainter.drawImage(widget.pos(), part);
      parts[subview.get()] = std::move(part);
    }
  }
  paintingSnapshot_ = false;
  // What changed while it was painted may be missing from it: the next frame paints
  // it all again.
  if (changedWhilePainting_) {
    dropSnapshot();
  } else {
    snapshotBase_ = std::move(base);
    snapshotParts_ = std::move(parts);
    snapshot_ = snapshot;
  }
  return snapshot;
}

void ViewWidget::dropSnapshot()
{
  snapshot_ = QImage();
  snapshotBase_ = QImage();
  snapshotParts_.clear();
}

void ViewWidget::detach(QWidget& widget, Qt::WindowFlags flags)
{
  if (QWidget* top = widget.window(); top != &widget)
    if (QWidget* focus = top->focusWidget(); focus && (focus == &widget || widget.isAncestorOf(focus)))
      focus->clearFocus();
  widget.setParent(nullptr, flags);
}

void ViewWidget::contentChanged(NSView& view) { snapshotsChanged(view, nullptr); }

void ViewWidget::compositingChanged(NSView& view)
{
  if (NSView* superview = view.impl_->superview)
    snapshotsChanged(*superview, &view);
}

void ViewWidget::snapshotsChanged(NSView& view, const NSView* from)
{
  for (NSView* each = &view; each; from = each, each = each->impl_->superview) {
    if (!each->impl_->showsSnapshot)
      continue;
    auto& widget = *each->impl_->widget;
    widget.changedWhilePainting_ = widget.changedWhilePainting_ || widget.paintingSnapshot_;
    if (from)
      widget.snapshotParts_.erase(from);
    else
      widget.snapshotBase_ = QImage();
    if (!widget.snapshot_.isNull()) {
      widget.snapshot_ = QImage();
      widget.update();
    }
  }
}

namespace {
void dispatchMouse(QMouseEvent* event, ViewWidget& widget)
{
  auto window = widget.view().window();
  if (!window)
    return;
  if (auto translated = EventTranslation::mouseEvent(*event, widget, window))
    dispatchEvent(*window, *translated);
  event->accept();
}
} // namespace

void ViewWidget::mousePressEvent(QMouseEvent* event) { dispatchMouse(event, *this); }
void ViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { dispatchMouse(event, *this); }
void ViewWidget::mouseReleaseEvent(QMouseEvent* event) { dispatchMouse(event, *this); }
void ViewWidget::mouseMoveEvent(QMouseEvent* event) { dispatchMouse(event, *this); }

void ViewWidget::wheelEvent(QWheelEvent* event)
{
  if (auto window = view_.window())
    dispatchEvent(*window, EventTranslation::scrollEvent(*event, *this, window));
  event->accept();
}

bool ViewWidget::event(QEvent* event)
{
  if (event->type() == QEvent::NativeGesture) {
    auto window = view_.window();
    if (!window)
      return false;
    if (auto translated = EventTranslation::magnifyEvent(*static_cast<QNativeGestureEvent*>(event), *this, window)) {
      dispatchEvent(*window, *translated);
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void ViewWidget::keyPressEvent(QKeyEvent* event)
{
  if (auto window = view_.window())
    if (auto translated = EventTranslation::keyEvent(*event, window))
      dispatchEvent(*window, *translated);
  event->accept();
}

void ViewWidget::keyReleaseEvent(QKeyEvent* event) { keyPressEvent(event); }

} // namespace detail
