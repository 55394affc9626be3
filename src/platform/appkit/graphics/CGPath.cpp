#include "platform/appkit/graphics/CGPath.h"

#include "platform/appkit/graphics/detail/PathBuilding.h"

#include <algorithm>

namespace {

std::vector<CGPathElement> transformed(std::vector<CGPathElement> elements, const CGAffineTransform& transform)
{
  detail::transformPoints(elements, transform);
  return elements;
}

int pointCount(CGPathElementType type)
{
  switch (type) {
  case CGPathElementType::moveToPoint:
  case CGPathElementType::addLineToPoint:
    return 1;
  case CGPathElementType::addQuadCurveToPoint:
    return 2;
  case CGPathElementType::addCurveToPoint:
    return 3;
  case CGPathElementType::closeSubpath:
    return 0;
  }
  return 0;
}

} // namespace

CGPath CGPath::rect(const NSRect& rect, const CGAffineTransform& transform)
{
  CGMutablePath path;
  path.addRect(rect, transform);
  return path;
}

CGPath CGPath::ellipseIn(const NSRect& rect, const CGAffineTransform& transform)
{
  CGMutablePath path;
  path.addEllipse(rect, transform);
  return path;
}

NSRect CGPath::boundingBox() const
{
  bool any = false;
  CGFloat x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& e : elements_)
    for (int i = 0; i < pointCount(e.type); ++i) {
      const NSPoint p = e.points[i];
      x0 = any ? std::min(x0, p.x) : p.x;
      y0 = any ? std::min(y0, p.y) : p.y;
      x1 = any ? std::max(x1, p.x) : p.x;
      y1 = any ? std::max(y1, p.y) : p.y;
      any = true;
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

CGPath CGPath::copy(const CGAffineTransform& transform) const { return CGPath(transformed(elements_, transform)); }

void CGMutablePath::move(NSPoint to, const CGAffineTransform& t)
{
  elements_.push_back({CGPathElementType::moveToPoint, {t.apply(to)}});
}

void CGMutablePath::addLine(NSPoint to, const CGAffineTransform& t)
{
  elements_.push_back({CGPathElementType::addLineToPoint, {t.apply(to)}});
}

void CGMutablePath::addQuadCurve(NSPoint to, NSPoint control, const CGAffineTransform& t)
{
  elements_.push_back({CGPathElementType::addQuadCurveToPoint, {t.apply(control), t.apply(to)}});
}

void CGMutablePath::addCurve(NSPoint to, NSPoint control1, NSPoint control2, const CGAffineTransform& t)
{
  elements_.push_back({CGPathElementType::addCurveToPoint, {t.apply(control1), t.apply(control2), t.apply(to)}});
}

void CGMutablePath::addRect(const NSRect& rect, const CGAffineTransform& transform)
{
  std::vector<CGPathElement> part;
  detail::appendRect(part, rect);
  addPath(CGPath(std::move(part)), transform);
}

void CGMutablePath::addEllipse(const NSRect& rect, const CGAffineTransform& transform)
{
  std::vector<CGPathElement> part;
  detail::appendOval(part, rect);
  addPath(CGPath(std::move(part)), transform);
}

void CGMutablePath::addArc(NSPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise,
                           const CGAffineTransform& transform)
{
  std::vector<CGPathElement> part;
  detail::appendArc(part, center, radius, startAngle, endAngle, clockwise);
  detail::transformPoints(part, transform);
  if (detail::hasCurrentPoint(elements_))
    part.front().type = CGPathElementType::addLineToPoint;
  elements_.insert(elements_.end(), part.begin(), part.end());
}

void CGMutablePath::addPath(const CGPath& path, const CGAffineTransform& transform)
{
  auto part = transformed(path.elements(), transform);
  elements_.insert(elements_.end(), part.begin(), part.end());
}

void CGMutablePath::closeSubpath() { elements_.push_back({CGPathElementType::closeSubpath, {}}); }
