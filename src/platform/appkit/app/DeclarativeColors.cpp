#include "platform/appkit/app/DeclarativeColors.h"

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"

namespace Declarative {

std::shared_ptr<NSColor> blue()
{
  static const auto color = NSColor::colorWithName("DeclarativeBlue", [](const NSAppearance& appearance) {
    return appearance.isDark() ? NSColor::colorWithSRGBRed(10 / 255.0, 132 / 255.0, 1, 1)
                               : NSColor::colorWithSRGBRed(0, 122 / 255.0, 1, 1);
  });
  return color;
}

} // namespace Declarative
