#include "core/mac/ui/buttons/TintedImageButton.h"

#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"

void TintedImageButton::showCurrent()
{
  setImage(usingBaseImage_ ? handledBaseImage_ : handledAltImage_);
  setNeedsDisplay(true);
}

void TintedImageButton::setUsingBaseImage(bool usingBase)
{
  assertMainThread("TintedImageButton.usingBaseImage");
  usingBaseImage_ = usingBase;
  showCurrent();
}

void TintedImageButton::handleBaseImage()
{
  assertMainThread("TintedImageButton.handleBaseImage");
  if (!baseImage_.image)
    return;
  auto picture = baseImage_.tint ? tinted(baseImage_.image, baseImage_.tint) : baseImage_.image;
  // The badge takes the frame's size now; a later resize does not re-prepare it.
  handledBaseImage_ = baseImage_.circled.value_or(false) ? circled(picture, frame().size) : picture;
}

void TintedImageButton::setBaseImage(BaseImage image)
{
  assertMainThread("TintedImageButton.baseImage");
  baseImage_ = std::move(image);
  if (!baseImage_.image)
    return;
  handleBaseImage();
  if (usingBaseImage_)
    showCurrent();
}

void TintedImageButton::setAltImage(AltImage image)
{
  assertMainThread("TintedImageButton.altImage");
  altImage_ = std::move(image);
  if (!altImage_.image)
    return;
  handledAltImage_ = altImage_.tint ? tinted(altImage_.image, altImage_.tint) : altImage_.image;
  if (!usingBaseImage_)
    showCurrent();
}

void TintedImageButton::appearanceChanged()
{
  assertMainThread("TintedImageButton.appearanceChanged");
  handleBaseImage();
  if (altImage_.image && altImage_.tint)
    handledAltImage_ = tinted(altImage_.image, altImage_.tint);
  setImage(usingBaseImage_ ? handledBaseImage_ : handledAltImage_);
  BasicButton::appearanceChanged();
}
