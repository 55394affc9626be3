#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <memory>
#include <optional>

class NSColor;
class NSImage;

// An image button showing one of two prepared pictures: the base image (tinted, and
// optionally on a circular badge the size of the button) or the alternate image
// (tinted). Owners usually give both the same picture in two colours and switch with
// `usingBaseImage` to show a state. Tints are re-applied on an appearance change.
class TintedImageButton : public BasicButton {
public:
  struct BaseImage {
    std::shared_ptr<NSImage> image;
    std::shared_ptr<NSColor> tint;
    std::optional<bool> circled;
  };
  struct AltImage {
    std::shared_ptr<NSImage> image;
    std::shared_ptr<NSColor> tint;
  };

  using BasicButton::BasicButton;

  bool usingBaseImage() const { return usingBaseImage_; }
  virtual void setUsingBaseImage(bool usingBase);
  // Prepares handledBaseImage from baseImage; the image shown stays.
  virtual void handleBaseImage();
  std::shared_ptr<NSImage> handledBaseImage() const { return handledBaseImage_; }
  const BaseImage& baseImage() const { return baseImage_; }
  // A record without a picture is stored and changes nothing else.
  virtual void setBaseImage(BaseImage image);
  std::shared_ptr<NSImage> handledAltImage() const { return handledAltImage_; }
  const AltImage& altImage() const { return altImage_; }
  // A record without a picture is stored and changes nothing else.
  virtual void setAltImage(AltImage image);
  void appearanceChanged() override;

private:
  void showCurrent();

  bool usingBaseImage_ = true;
  std::shared_ptr<NSImage> handledBaseImage_;
  BaseImage baseImage_;
  std::shared_ptr<NSImage> handledAltImage_;
  AltImage altImage_;
};
