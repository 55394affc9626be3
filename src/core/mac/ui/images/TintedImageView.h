#pragma once

#include "core/mac/ui/images/BasicImageView.h"

#include <utility>

// Shows its base image recoloured with one colour (or as it is, without a colour) and
// tints it again a turn after the appearance changes.
class TintedImageView : public BasicImageView {
public:
  using BaseImage = std::pair<std::shared_ptr<NSImage>, std::shared_ptr<NSColor>>;

  using BasicImageView::BasicImageView;

  // The image last prepared for display.
  std::shared_ptr<NSImage> handledBaseImage() const { return handledBaseImage_; }
  void setHandledBaseImage(std::shared_ptr<NSImage> image) { handledBaseImage_ = std::move(image); }
  const BaseImage& baseImage() const { return baseImage_; }
  // A pair without an image keeps showing what was shown.
  virtual void setBaseImage(BaseImage baseImage);
  virtual void refreshTint();

  void viewDidChangeEffectiveAppearance() override;

private:
  void applyTint();

  std::shared_ptr<NSImage> handledBaseImage_;
  BaseImage baseImage_;
};
