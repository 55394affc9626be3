#include "platform/appkit/graphics/CGAffineTransform.h"

#include <cmath>

CGAffineTransform CGAffineTransform::rotation(CGFloat radians)
{
  const CGFloat cosine = std::cos(radians);
  const CGFloat sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0, 0};
}

CGAffineTransform CGAffineTransform::concatenating(const CGAffineTransform& o) const
{
  return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
          c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}
