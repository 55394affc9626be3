#include "platform/appkit/graphics/NSGradient.h"

#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtPath.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void setStops(QGradient& gradient, const std::vector<std::shared_ptr<NSColor>>& colors, const std::vector<CGFloat>& locations)
{
  for (std::size_t i = 0; i < colors.size(); ++i)
    gradient.setColorAt(std::clamp(locations[i], 0.0, 1.0), detail::qtColor(colors[i]->cgColor()));
}

// Endpoints through the centre along the angle, far enough that the ramp spans the
// whole rectangle.
QLinearGradient linearGradient(const NSRect& rect, CGFloat angle)
{
  const CGFloat radians = angle * std::numbers::pi / 180;
  const CGFloat dx = std::cos(radians), dy = std::sin(radians);
  const CGFloat half = (std::abs(rect.width() * dx) + std::abs(rect.height() * dy)) / 2;
  return QLinearGradient(rect.midX() - dx * half, rect.midY() - dy * half, rect.midX() + dx * half,
                         rect.midY() + dy * half);
}

void paintGradient(const QPainterPath& area, const QGradient& gradient)
{
  auto context = NSGraphicsContext::current();
  if (!context)
    return;
  context->port().paint(context->compositingOperation(),
                        [&](QPainter& painter) { painter.fillPath(area, QBrush(gradient)); });
}

} // namespace

NSGradient::NSGradient(std::vector<std::shared_ptr<NSColor>> colors, std::vector<CGFloat> locations)
    : colors_(std::move(colors)), locations_(std::move(locations))
{
}

std::shared_ptr<NSGradient> NSGradient::initWithStartingColor(std::shared_ptr<NSColor> starting,
                                                              std::shared_ptr<NSColor> ending)
{
  return initWithColors({std::move(starting), std::move(ending)});
}

std::shared_ptr<NSGradient> NSGradient::initWithColors(std::vector<std::shared_ptr<NSColor>> colors)
{
  std::vector<CGFloat> locations;
  for (std::size_t i = 0; i < colors.size(); ++i)
    locations.push_back(colors.size() > 1 ? CGFloat(i) / CGFloat(colors.size() - 1) : 0);
  return initWithColors(std::move(colors), std::move(locations), NSColorSpace::sRGB);
}

std::shared_ptr<NSGradient> NSGradient::initWithColors(std::vector<std::shared_ptr<NSColor>> colors,
                                                       std::vector<CGFloat> atLocations, NSColorSpace)
{
  if (colors.size() < 2 || atLocations.size() != colors.size() ||
      std::any_of(colors.begin(), colors.end(), [](const auto& c) { return !c; }))
    return nullptr;
  return std::make_shared<NSGradient>(std::move(colors), std::move(atLocations));
}

void NSGradient::draw(const NSRect& in, CGFloat angle) const
{
  QLinearGradient gradient = linearGradient(in, angle);
  setStops(gradient, colors_, locations_);
  paintGradient(detail::rectPath(in), gradient);
}

void NSGradient::draw(const NSBezierPath& in, CGFloat angle) const
{
  QLinearGradient gradient = linearGradient(in.bounds(), angle);
  setStops(gradient, colors_, locations_);
  const auto rule = in.windingRule() == NSWindingRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
  paintGradient(detail::qtPath(in.elements(), rule), gradient);
}

void NSGradient::draw(const NSRect& in, NSPoint relativeCenterPosition) const
{
  const QPointF centre(in.midX() + relativeCenterPosition.x * in.width() / 2,
                       in.midY() + relativeCenterPosition.y * in.height() / 2);
  CGFloat radius = 0;
  for (QPointF corner : {QPointF(in.minX(), in.minY()), QPointF(in.maxX(), in.minY()), QPointF(in.minX(), in.maxY()),
                         QPointF(in.maxX(), in.maxY())})
    radius = std::max(radius, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
  QRadialGradient gradient(centre, radius);
  setStops(gradient, colors_, locations_);
  paintGradient(detail::rectPath(in), gradient);
}
