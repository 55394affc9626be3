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

NSRect Geometry::screenRect(const QRectF& qtRect, CGFloat primaryScreenHeight)
{
  return {qtRect.x(), primaryScreenHeight - (qtRect.y() + qtRect.height()), qtRect.width(), qtRect.height()};
}

QRectF Geometry::qtScreenRect(const NSRect& rect, CGFloat primaryScreenHeight)
{
  return {rect.minX(), primaryScreenHeight - rect.maxY(), rect.width(), rect.height()};
}

} // namespace detail
