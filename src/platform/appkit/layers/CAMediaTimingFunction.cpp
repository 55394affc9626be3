#include "platform/appkit/layers/CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

CAMediaTimingFunction::CAMediaTimingFunction(Name name)
{
  switch (name) {
  case Name::linear:
    *this = {0, 0, 1, 1};
    break;
  case Name::easeIn:
    *this = {0.42, 0, 1, 1};
    break;
  case Name::easeOut:
    *this = {0, 0, 0.58, 1};
    break;
  case Name::easeInEaseOut:
    *this = {0.42, 0, 0.58, 1};
    break;
  case Name::defaultTiming:
    *this = {0.25, 0.1, 0.25, 1};
    break;
  }
}

namespace {
double bezier(double t, double p1, double p2)
{
  const double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
} // namespace

double CAMediaTimingFunction::evaluate(double t) const
{
  t = std::clamp(t, 0.0, 1.0);
  if (x1_ == y1_ && x2_ == y2_)
    return t;
  // x(s) is monotonic on [0, 1]: find s with x(s) = t by bisection.
  double low = 0, high = 1, s = t;
  for (int i = 0; i < 40; ++i) {
    s = (low + high) / 2;
    if (bezier(s, x1_, x2_) < t)
      low = s;
    else
      high = s;
  }
  return bezier(s, y1_, y2_);
}
