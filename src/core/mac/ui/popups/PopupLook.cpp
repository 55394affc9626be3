#include "core/mac/ui/popups/PopupLook.h"

#include "platform/appkit/graphics/NSShadow.h"

std::shared_ptr<NSShadow> popupShadow(std::shared_ptr<NSColor> color, NSSize offset, CGFloat blurRadius)
{
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(std::move(color));
  shadow->setShadowOffset(offset);
  shadow->setShadowBlurRadius(blurRadius);
  return shadow;
}
