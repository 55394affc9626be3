#include "platform/appkit/detail/ViewWidget.h"

#include "platform/appkit/CALayer.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/detail/EventDispatch.h"
#include "platform/appkit/detail/EventTranslation.h"
#include "platform/appkit/detail/Geometry.h"
#include "platform/appkit/detail/PaintContext.h"
#include "platform/appkit/detail/QtColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace detail {

namespace {

// The rounded outline of a layer in widget pixels (y down), with only the masked
// corners rounded. The mask names corners in the layer's unflipped sense.
QPainterPath layerOutline(const QRectF& rect, const CALayer& layer, bool flipped)
{
  const qreal radius = std::min({layer.cornerRadius(), rect.width() / 2, rect.height() / 2});
  QPainterPath path;
  if (radius <= 0) {
    path.addRect(rect);
    return path;
  }
  const auto corners = layer.maskedCorners();
  auto round = [&](unsigned corner) { return corners.contains(corner) ? radius : 0.0; };
  // Top and bottom on screen depend on whether the view is flipped.
  const unsigned topLeft = flipped ? CACornerMask::layerMinXMinYCorner : CACornerMask::layerMinXMaxYCorner;
  const unsigned topRight = flipped ? CACornerMask::layerMaxXMinYCorner : CACornerMask::layerMaxXMaxYCorner;
  const unsigned bottomLeft = flipped ? CACornerMask::layerMinXMaxYCorner : CACornerMask::layerMinXMinYCorner;
  const unsigned bottomRight = flipped ? CACornerMask::layerMaxXMaxYCorner : CACornerMask::layerMaxXMinYCorner;
  const qreal tl = round(topLeft), tr = round(topRight), bl = round(bottomLeft), br = round(bottomRight);
  path.moveTo(rect.left() + tl, rect.top());
  path.lineTo(rect.right() - tr, rect.top());
  path.quadTo(rect.right(), rect.top(), rect.right(), rect.top() + tr);
  path.lineTo(rect.right(), rect.bottom() - br);
  path.quadTo(rect.right(), rect.bottom(), rect.right() - br, rect.bottom());
  path.lineTo(rect.left() + bl, rect.bottom());
  path.quadTo(rect.left(), rect.bottom(), rect.left(), rect.bottom() - bl);
  path.lineTo(rect.left(), rect.top() + tl);
  path.quadTo(rect.left(), rect.top(), rect.left() + tl, rect.top());
  path.closeSubpath();
  return path;
}

void paintBackground(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped)
{
  auto color = layer.backgroundColor();
  if (!color || color->alpha <= 0)
    return;
  if (layer.cornerRadius() <= 0)
    painter.fillRect(rect, qtColor(*color));
  else
    painter.fillPath(layerOutline(rect, layer, flipped), qtColor(*color));
}

void paintBorder(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped)
{
  const qreal width = layer.borderWidth();
  auto color = layer.borderColor();
  if (width <= 0 || !color || color->alpha <= 0)
    return;
  // The border lies inside the bounds.
  const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
  painter.save();
  painter.setPen(QPen(qtColor(*color), width));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(layerOutline(inner, layer, flipped));
  painter.restore();
}

void paintSublayers(QPainter& painter, const CALayer& layer, const NSRect& hostBounds, bool flipped)
{
  for (const auto& sublayer : layer.sublayers()) {
    auto shown = sublayer->hasAnimations() ? sublayer->presentation() : sublayer;
    if (shown->isHidden())
      continue;
    const QRectF rect = Geometry::widgetRect(shown->frame(), hostBounds, flipped);
    painter.save();
    painter.setOpacity(painter.opacity() * shown->opacity());
    paintBackground(painter, rect, *shown, flipped);
    paintBorder(painter, rect, *shown, flipped);
    painter.restore();
  }
}

// The layer's plane transform, about the view's bottom-left corner in AppKit's y-up
// sense, expressed on the widget's y-down pixels.
QTransform layerTransform(const CATransform3D& t, qreal height)
{
  const QTransform toAppKit(1, 0, 0, -1, 0, height);
  const QTransform model(t.m11, t.m12, t.m21, t.m22, t.m41, t.m42);
  return toAppKit * model * toAppKit;
}

} // namespace

ViewWidget::ViewWidget(NSView& view) : view_(view)
{
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

void ViewWidget::paintView(QPainter& painter)
{
  NSView& view = view_;
  view.viewWillDraw();
  const NSRect bounds = view.bounds();
  const bool flipped = view.isFlipped();
  const QRectF rect(0, 0, bounds.width(), bounds.height());
  auto layer = view.layer();
  if (layer && view.wantsUpdateLayer())
    view.updateLayer();
  // Only running animations need a presentation copy.
  std::shared_ptr<CALayer> shown = layer && layer->hasAnimations() ? layer->presentation() : layer;
  if (shown && shown->isHidden())
    return;
  painter.save();
  if (shown) {
    if (!CATransform3DIsIdentity(shown->transform()))
      painter.setTransform(layerTransform(shown->transform(), rect.height()), true);
    paintBackground(painter, rect, *shown, flipped);
  }
  if (!(layer && view.wantsUpdateLayer())) {
    PaintContext context(painter, bounds, flipped, view.effectiveAppearance());
    view.draw(bounds);
  }
  if (shown) {
    paintSublayers(painter, *shown, bounds, flipped);
    paintBorder(painter, rect, *shown, flipped);
    layer->displayed();
  }
  painter.restore();
  view.needsDisplay_ = false;
}

void ViewWidget::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintView(painter);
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

void ViewWidget::keyPressEvent(QKeyEvent* event)
{
  if (auto window = view_.window())
    if (auto translated = EventTranslation::keyEvent(*event, window))
      dispatchEvent(*window, *translated);
  event->accept();
}

void ViewWidget::keyReleaseEvent(QKeyEvent* event) { keyPressEvent(event); }

} // namespace detail
