#include "platform/appkit/layers/CABasicAnimation.h"

#include "platform/appkit/graphics/CGColor.h"

#include <optional>

namespace {

std::optional<double> number(const std::any& value)
{
  if (auto v = std::any_cast<double>(&value))
    return *v;
  if (auto v = std::any_cast<float>(&value))
    return *v;
  if (auto v = std::any_cast<int>(&value))
    return *v;
  return std::nullopt;
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

std::any CABasicAnimation::interpolate(const std::any& from, const std::any& to, double progress)
{
  auto a = number(from);
  auto b = number(to);
  if (a && b)
    return mix(*a, *b, progress);
  auto ca = std::any_cast<CGColor>(&from);
  auto cb = std::any_cast<CGColor>(&to);
  if (ca && cb)
    return CGColor{mix(ca->red, cb->red, progress), mix(ca->green, cb->green, progress),
                   mix(ca->blue, cb->blue, progress), mix(ca->alpha, cb->alpha, progress)};
  return progress < 1 ? from : to;
}

void CABasicAnimation::applyProgress(double progress, double, const ValueSource& model, const ValueSink& sink) const
{
  const std::any from = fromValue_.has_value() ? fromValue_ : model(keyPath_);
  const std::any to = toValue_.has_value() ? toValue_ : model(keyPath_);
  sink(keyPath_, interpolate(from, to, progress));
}
