#include "platform/appkit/graphics/detail/PathBuilding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace detail {

namespace {

// Control-point distance of a cubic quarter circle of radius 1.
constexpr CGFloat kappa = 0.5522847498307936;

CGPathElement element(CGPathElementType type, NSPoint a = {}, NSPoint b = {}, NSPoint c = {})
{
  return {type, {a, b, c}};
}

// One cubic segment of an arc of at most a quarter turn.
void appendArcSegment(std::vector<CGPathElement>& path, NSPoint center, CGFloat radius, CGFloat from, CGFloat to)
{
  const CGFloat handle = 4.0 / 3.0 * std::tan((to - from) / 4) * radius;
  const NSPoint start{center.x + radius * std::cos(from), center.y + radius * std::sin(from)};
  const NSPoint end{center.x + radius * std::cos(to), center.y + radius * std::sin(to)};
  const NSPoint control1{start.x - handle * std::sin(from), start.y + handle * std::cos(from)};
  const NSPoint control2{end.x + handle * std::sin(to), end.y - handle * std::cos(to)};
  path.push_back(element(CGPathElementType::addCurveToPoint, control1, control2, end));
}

} // namespace

void appendRect(std::vector<CGPathElement>& path, const NSRect& r)
{
  path.push_back(element(CGPathElementType::moveToPoint, {r.minX(), r.minY()}));
  path.push_back(element(CGPathElementType::addLineToPoint, {r.maxX(), r.minY()}));
  path.push_back(element(CGPathElementType::addLineToPoint, {r.maxX(), r.maxY()}));
  path.push_back(element(CGPathElementType::addLineToPoint, {r.minX(), r.maxY()}));
  path.push_back(element(CGPathElementType::closeSubpath));
}

void appendOval(std::vector<CGPathElement>& path, const NSRect& r)
{
  const CGFloat rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
  const CGFloat kx = rx * kappa, ky = ry * kappa;
  path.push_back(element(CGPathElementType::moveToPoint, {r.maxX(), cy}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {r.maxX(), cy + ky}, {cx + kx, r.maxY()}, {cx, r.maxY()}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {cx - kx, r.maxY()}, {r.minX(), cy + ky}, {r.minX(), cy}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {r.minX(), cy - ky}, {cx - kx, r.minY()}, {cx, r.minY()}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {cx + kx, r.minY()}, {r.maxX(), cy - ky}, {r.maxX(), cy}));
  path.push_back(element(CGPathElementType::closeSubpath));
}

void appendRoundedRect(std::vector<CGPathElement>& path, const NSRect& r, CGFloat xRadius, CGFloat yRadius)
{
  const CGFloat rx = std::clamp(xRadius, 0.0, r.width() / 2);
  const CGFloat ry = std::clamp(yRadius, 0.0, r.height() / 2);
  if (rx <= 0 || ry <= 0) {
    appendRect(path, r);
    return;
  }
  const CGFloat kx = rx * kappa, ky = ry * kappa;
  path.push_back(element(CGPathElementType::moveToPoint, {r.minX() + rx, r.minY()}));
  path.push_back(element(CGPathElementType::addLineToPoint, {r.maxX() - rx, r.minY()}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {r.maxX() - rx + kx, r.minY()},
                         {r.maxX(), r.minY() + ry - ky}, {r.maxX(), r.minY() + ry}));
  path.push_back(element(CGPathElementType::addLineToPoint, {r.maxX(), r.maxY() - ry}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {r.maxX(), r.maxY() - ry + ky},
                         {r.maxX() - rx + kx, r.maxY()}, {r.maxX() - rx, r.maxY()}));
  path.push_back(element(CGPathElementType::addLineToPoint, {r.minX() + rx, r.maxY()}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {r.minX() + rx - kx, r.maxY()},
                         {r.minX(), r.maxY() - ry + ky}, {r.minX(), r.maxY() - ry}));
  path.push_back(element(CGPathElementType::addLineToPoint, {r.minX(), r.minY() + ry}));
  path.push_back(element(CGPathElementType::addCurveToPoint, {r.minX(), r.minY() + ry - ky},
                         {r.minX() + rx - kx, r.minY()}, {r.minX() + rx, r.minY()}));
  path.push_back(element(CGPathElementType::closeSubpath));
}

CGFloat arcSweep(CGFloat startAngle, CGFloat endAngle, bool clockwise)
{
  constexpr CGFloat turn = 2 * std::numbers::pi;
  const CGFloat delta = clockwise ? startAngle - endAngle : endAngle - startAngle;
  if (delta == 0)
    return 0;
  CGFloat sweep = std::fmod(delta, turn);
  if (sweep < 0)
    sweep += turn;
  if (sweep < 1e-12 || delta >= turn)
    sweep = turn;
  return clockwise ? -sweep : sweep;
}

void appendArc(std::vector<CGPathElement>& path, NSPoint center, CGFloat radius, CGFloat startAngle,
               CGFloat endAngle, bool clockwise)
{
  const NSPoint start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
  path.push_back(element(hasCurrentPoint(path) ? CGPathElementType::addLineToPoint : CGPathElementType::moveToPoint, start));
  const CGFloat sweep = arcSweep(startAngle, endAngle, clockwise);
  const int segments = std::max(1, int(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
  const CGFloat step = sweep / segments;
  for (int i = 0; i < segments && sweep != 0; ++i)
    appendArcSegment(path, center, radius, startAngle + i * step, startAngle + (i + 1) * step);
}

bool hasCurrentPoint(const std::vector<CGPathElement>& path)
{
  return !path.empty() && path.back().type != CGPathElementType::closeSubpath;
}

void transformPoints(std::vector<CGPathElement>& path, const CGAffineTransform& transform)
{
  for (auto& e : path)
    for (auto& p : e.points)
      p = transform.apply(p);
}

} // namespace detail
