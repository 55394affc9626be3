#include "core/mac/ui/images/TintedImageView.h"

#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/views/InOwnLookLater.h"

void TintedImageView::setBaseImage(BaseImage baseImage)
{
  baseImage_ = std::move(baseImage);
  applyTint();
}

void TintedImageView::applyTint()
{
  const auto& [image, color] = baseImage_;
  if (!image)
    return;
  handledBaseImage_ = color ? tinted(image, color) : image;
  setImage(handledBaseImage_);
  setNeedsDisplay(true);
}

void TintedImageView::refreshTint()
{
  const auto& [image, color] = baseImage_;
  if (image && color)
    handledBaseImage_ = tinted(image, color);
  setImage(handledBaseImage_);
  setNeedsDisplay(true);
}

void TintedImageView::viewDidChangeEffectiveAppearance()
{
  inOwnLookLater(std::weak_ptr<TintedImageView>(std::static_pointer_cast<TintedImageView>(shared_from_this())),
                 [](TintedImageView& self) { self.refreshTint(); });
}
