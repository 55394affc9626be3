#include "platform/appkit/NSShadow.h"

#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/detail/GraphicsPort.h"

NSShadow::NSShadow() : shadowColor_(NSColor::colorWithWhite(0, 1.0 / 3)) {}

void NSShadow::set() const
{
  auto context = NSGraphicsContext::current();
  if (!context)
    return;
  const CGColor color = shadowColor_ ? shadowColor_->cgColor() : CGColor{0, 0, 0, 0};
  context->port().state().shadow = detail::ShadowStyle{color, shadowOffset_, shadowBlurRadius_};
}
