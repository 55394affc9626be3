#include "core/mac/ui/images/TintedImageView.h"

#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/foundation/DispatchQueue.h"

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
  // A turn later, in the view's own look: the current drawing look may not have
  // followed the change yet.
  DispatchQueue::main().async([weakSelf = weak_from_this()] {
    if (auto self = std::static_pointer_cast<TintedImageView>(weakSelf.lock()))
      self->effectiveAppearance()->performAsCurrentDrawingAppearance([&] { self->refreshTint(); });
  });
}
