#include "platform/appkit/graphics/NSBezierPath.h"

#include "platform/appkit/graphics/NSAffineTransform.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/appkit/graphics/detail/PathBuilding.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtPath.h"

#include <QPen>

#include <numbers>

namespace {

constexpr CGFloat radiansPerDegree = std::numbers::pi / 180;

Qt::PenCapStyle qtCap(NSLineCapStyle style)
{
  switch (style) {
  case NSLineCapStyle::round:
    return Qt::RoundCap;
  case NSLineCapStyle::square:
    return Qt::SquareCap;
  case NSLineCapStyle::butt:
    break;
  }
  return Qt::FlatCap;
}

Qt::PenJoinStyle qtJoin(NSLineJoinStyle style)
{
  switch (style) {
  case NSLineJoinStyle::round:
    return Qt::RoundJoin;
  case NSLineJoinStyle::bevel:
    return Qt::BevelJoin;
  case NSLineJoinStyle::miter:
    break;
  }
  return Qt::SvgMiterJoin;
}

} // namespace

NSBezierPath NSBezierPath::bezierPathWithRect(const NSRect& rect)
{
  NSBezierPath path;
  path.appendRect(rect);
  return path;
}

NSBezierPath NSBezierPath::bezierPathWithOvalInRect(const NSRect& rect)
{
  NSBezierPath path;
  path.appendOval(rect);
  return path;
}

NSBezierPath NSBezierPath::bezierPathWithRoundedRect(const NSRect& rect, CGFloat xRadius, CGFloat yRadius)
{
  NSBezierPath path;
  path.appendRoundedRect(rect, xRadius, yRadius);
  return path;
}

void NSBezierPath::move(NSPoint to) { elements_.push_back({CGPathElementType::moveToPoint, {to}}); }

void NSBezierPath::line(NSPoint to) { elements_.push_back({CGPathElementType::addLineToPoint, {to}}); }

void NSBezierPath::curve(NSPoint to, NSPoint controlPoint1, NSPoint controlPoint2)
{
  elements_.push_back({CGPathElementType::addCurveToPoint, {controlPoint1, controlPoint2, to}});
}

void NSBezierPath::appendArc(NSPoint withCenter, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise)
{
  detail::appendArc(elements_, withCenter, radius, startAngle * radiansPerDegree, endAngle * radiansPerDegree, clockwise);
}

void NSBezierPath::appendRect(const NSRect& rect) { detail::appendRect(elements_, rect); }
void NSBezierPath::appendOval(const NSRect& inRect) { detail::appendOval(elements_, inRect); }

void NSBezierPath::appendRoundedRect(const NSRect& rect, CGFloat xRadius, CGFloat yRadius)
{
  detail::appendRoundedRect(elements_, rect, xRadius, yRadius);
}

void NSBezierPath::append(const NSBezierPath& path)
{
  elements_.insert(elements_.end(), path.elements_.begin(), path.elements_.end());
}

void NSBezierPath::close() { elements_.push_back({CGPathElementType::closeSubpath, {}}); }

void NSBezierPath::transform(const NSAffineTransform& using_) { detail::transformPoints(elements_, using_.matrix()); }

void NSBezierPath::setLineDash(const std::vector<CGFloat>& pattern, CGFloat phase)
{
  dashPattern_ = pattern;
  dashPhase_ = phase;
}

void NSBezierPath::fill() const
{
  auto context = NSGraphicsContext::current();
  if (!context)
    return;
  auto& port = context->port();
  const auto rule = windingRule_ == NSWindingRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
  port.fillPath(detail::qtPath(elements_, rule), port.state().fill, port.state().compositingOperation);
}

void NSBezierPath::stroke() const
{
  auto context = NSGraphicsContext::current();
  if (!context)
    return;
  auto& port = context->port();
  QPen pen(detail::qtColor(port.state().stroke));
  pen.setWidthF(lineWidth_);
  pen.setCapStyle(qtCap(lineCap_));
  pen.setJoinStyle(qtJoin(lineJoin_));
  pen.setMiterLimit(miterLimit_);
  if (!dashPattern_.empty()) {
    // Qt measures dashes in pen widths; the platform in points.
    const CGFloat unit = lineWidth_ > 0 ? lineWidth_ : 1;
    QList<qreal> dashes;
    for (CGFloat length : dashPattern_)
      dashes.append(length / unit);
    if (dashes.size() % 2 == 1)
      dashes.append(dashes);
    pen.setDashPattern(dashes);
    pen.setDashOffset(dashPhase_ / unit);
  }
  const QPainterPath path = detail::qtPath(elements_);
  port.paint(port.state().compositingOperation, [&](QPainter& painter) { painter.strokePath(path, pen); });
}

void NSBezierPath::addClip() const
{
  if (auto context = NSGraphicsContext::current()) {
    auto& painter = context->port().painter();
    const auto rule = windingRule_ == NSWindingRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
    painter.setClipPath(detail::qtPath(elements_, rule), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  }
}

void NSBezierPath::setClip() const
{
  if (auto context = NSGraphicsContext::current()) {
    const auto rule = windingRule_ == NSWindingRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
    context->port().painter().setClipPath(detail::qtPath(elements_, rule), Qt::ReplaceClip);
  }
}

NSRect NSBezierPath::bounds() const
{
  if (elements_.empty())
    return {};
  const QRectF r = detail::qtPath(elements_).boundingRect();
  return {r.x(), r.y(), r.width(), r.height()};
}

bool NSBezierPath::contains(NSPoint point) const
{
  const auto rule = windingRule_ == NSWindingRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
  return detail::qtPath(elements_, rule).contains(QPointF(point.x, point.y));
}
