#include "core/mac/ui/popups/PopupLook.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSShadow.h"

std::shared_ptr<NSShadow> popupShadow(std::shared_ptr<NSColor> color, NSSize offset, CGFloat blurRadius)
{
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(std::move(color));
  shadow->setShadowOffset(offset);
  shadow->setShadowBlurRadius(blurRadius);
  return shadow;
}

void SourceButtonTint::tint(const std::shared_ptr<NSButton>& button, const std::shared_ptr<NSImage>& image,
                            const std::shared_ptr<NSColor>& color)
{
  if (!button || !image)
    return;
  button_ = button;
  image_ = image;
  button->setImage(color ? tinted(image, color) : image);
}

void SourceButtonTint::untint(const std::shared_ptr<NSColor>& color)
{
  auto button = button_.get();
  auto image = image_.get();
  if (!button || !image)
    return;
  button->setImage(tinted(image, color ? color : paletteUnselectedButton()));
  button_ = nullptr;
  image_ = nullptr;
}
