#include "platform/appkit/graphics/NSShadow.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"

NSShadow::NSShadow() : shadowColor_(NSColor::colorWithWhite(0, 1.0 / 3)) {}

void NSShadow::set() const
{
  auto context = NSGraphicsContext::current();
  if (!context)
    return;
  const CGColor color = shadowColor_ ? shadowColor_->cgColor() : CGColor{0, 0, 0, 0};
  context->port().state().shadow = detail::ShadowStyle{color, shadowOffset_, shadowBlurRadius_};
}
