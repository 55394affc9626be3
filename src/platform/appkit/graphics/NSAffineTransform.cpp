#include "platform/appkit/graphics/NSAffineTransform.h"

#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/foundation/FatalError.h"

#include <numbers>

void NSAffineTransform::rotate(CGFloat byDegrees) { matrix_ = matrix_.rotated(byDegrees * std::numbers::pi / 180); }

void NSAffineTransform::invert()
{
  const CGAffineTransform& m = matrix_;
  const CGFloat det = m.a * m.d - m.b * m.c;
  if (det == 0)
    fatalError("NSAffineTransform::invert of a singular transform");
  const CGFloat a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
  matrix_ = {a, b, c, d, -(m.tx * a + m.ty * c), -(m.tx * b + m.ty * d)};
}

void NSAffineTransform::concat() const
{
  if (auto context = NSGraphicsContext::current()) {
    const CGAffineTransform& m = matrix_;
    context->port().painter().setWorldTransform(QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty), true);
  }
}
