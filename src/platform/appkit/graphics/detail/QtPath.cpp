#include "platform/appkit/graphics/detail/QtPath.h"

namespace detail {

QPainterPath qtPath(const std::vector<CGPathElement>& elements, Qt::FillRule rule)
{
  auto q = [](NSPoint p) { return QPointF(p.x, p.y); };
  QPainterPath path;
  path.setFillRule(rule);
  for (const auto& e : elements) {
    switch (e.type) {
    case CGPathElementType::moveToPoint:
      path.moveTo(q(e.points[0]));
      break;
    case CGPathElementType::addLineToPoint:
      path.lineTo(q(e.points[0]));
      break;
    case CGPathElementType::addQuadCurveToPoint:
      path.quadTo(q(e.points[0]), q(e.points[1]));
      break;
    case CGPathElementType::addCurveToPoint:
      path.cubicTo(q(e.points[0]), q(e.points[1]), q(e.points[2]));
      break;
    case CGPathElementType::closeSubpath:
      path.closeSubpath();
      break;
    }
  }
  return path;
}

} // namespace detail
