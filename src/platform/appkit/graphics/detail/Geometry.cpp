#include "platform/appkit/graphics/detail/Geometry.h"

#include <cmath>

namespace detail {

QRectF Geometry::widgetRect(const NSRect& frame, const NSRect& superviewBounds, bool superviewFlipped)
{
  const qreal x = frame.minX() - superviewBounds.minX();
  const qreal y = superviewFlipped ? frame.minY() - superviewBounds.minY()
                                   : superviewBounds.maxY() - frame.maxY();
  return {x, y, frame.width(), frame.height()};
}

QRect Geometry::pixelRect(const QRectF& rect)
{
  const int left = int(std::lround(rect.left()));
  const int top = int(std::lround(rect.top()));
  const int right = int(std::lround(rect.left() + rect.width()));
  const int bottom = int(std::lround(rect.top() + rect.height()));
  return {left, top, right - left, bottom - top};
}

NSPoint Geometry::viewPoint(QPointF widgetPoint, const NSRect& bounds, bool flipped)
{
  const CGFloat x = widgetPoint.x() + bounds.minX();
  const CGFloat y = flipped ? widgetPoint.y() + bounds.minY() : bounds.maxY() - widgetPoint.y();
  return {x, y};
}

QPointF Geometry::widgetPoint(NSPoint viewPoint, const NSRect& bounds, bool flipped)
{
  const qreal x = viewPoint.x - bounds.minX();
  const qreal y = flipped ? viewPoint.y - bounds.minY() : bounds.maxY() - viewPoint.y;
  return {x, y};
}

NSPoint Geometry::pointerPoint(QPointF position, qreal height, qreal devicePixelRatio)
{
  const qreal half = 0.5 / (devicePixelRatio > 0 ? devicePixelRatio : 1);
  return {position.x() + half, height - position.y() - half};
}

QPointF Geometry::pointerPosition(NSPoint point, qreal height, qreal devicePixelRatio)
{
  const qreal half = 0.5 / (devicePixelRatio > 0 ? devicePixelRatio : 1);
  return {point.x - half, height - point.y - half};
}

QTransform Geometry::flipTransform(qreal height) { return QTransform(1, 0, 0, -1, 0, height); }

QTransform Geometry::viewTransform(const NSRect& bounds, bool flipped)
{
  if (flipped)
    return QTransform::fromTranslate(-bounds.minX(), -bounds.minY());
  return QTransform(1, 0, 0, -1, -bounds.minX(), bounds.maxY());
}

QTransform Geometry::uprightTransform(const NSRect& rect, bool contextFlipped)
{
  if (contextFlipped)
    return QTransform::fromTranslate(rect.minX(), rect.minY());
  return QTransform(1, 0, 0, -1, rect.minX(), rect.maxY());
}

QRectF Geometry::imagePixelRect(const NSRect& from, NSSize imageSize, QSize pixels)
{
  const qreal sx = pixels.width() / imageSize.width, sy = pixels.height() / imageSize.height;
  return {from.minX() * sx, pixels.height() - from.maxY() * sy, from.width() * sx, from.height() * sy};
}

NSRect Geometry::screenRect(const QRectF& qtRect, CGFloat primaryScreenHeight)
{
  return {qtRect.x(), primaryScreenHeight - (qtRect.y() + qtRect.height()), qtRect.width(), qtRect.height()};
}

QRectF Geometry::qtScreenRect(const NSRect& rect, CGFloat primaryScreenHeight)
{
  return {rect.minX(), primaryScreenHeight - rect.maxY(), rect.width(), rect.height()};
}

} // namespace detail
