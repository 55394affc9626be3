#pragma once

#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/controls/NSImageCell.h"

#include <functional>
#include <memory>

class NSColor;

// Shows an image scaled by imageScaling within the bounds, placed by imageAlignment.
// An accessibility image whose label defaults to the image's description.
class NSImageView : public NSControl {
public:
  explicit NSImageView(NSRect frame = {});
  explicit NSImageView(const NSCoder& coder);

  std::shared_ptr<NSImageCell> imageCell() const { return imageCell_; }
  void setCell(std::shared_ptr<NSCell> cell) override;

  std::shared_ptr<NSImage> image() const { return imageCell_->image(); }
  void setImage(std::shared_ptr<NSImage> image) { imageCell_->setImage(std::move(image)); }
  NSImageScaling imageScaling() const { return imageCell_->imageScaling(); }
  void setImageScaling(NSImageScaling scaling) { imageCell_->setImageScaling(scaling); }
  NSImageAlignment imageAlignment() const { return imageCell_->imageAlignment(); }
  void setImageAlignment(NSImageAlignment alignment) { imageCell_->setImageAlignment(alignment); }
  NSImageFrameStyle imageFrameStyle() const { return imageCell_->imageFrameStyle(); }
  void setImageFrameStyle(NSImageFrameStyle style) { imageCell_->setImageFrameStyle(style); }
  bool isEditable() const { return false; }
  bool animates() const { return animates_; }
  void setAnimates(bool animates) { animates_ = animates; }
  // Tints the whole image (template images in particular).
  std::shared_ptr<NSColor> contentTintColor() const { return contentTintColor_; }
  void setContentTintColor(std::shared_ptr<NSColor> color);

  // Called after the hidden flag of any image view changed, for the kit's rule that
  // hidden image views leave accessibility. Cleared before each test.
  static void setHiddenHook(std::function<void(NSImageView&, bool hidden)> hook);
  void setHidden(bool hidden) override;

  NSAccessibilityRole accessibilityRole() const override;
  std::optional<std::string> accessibilityLabel() const override;

private:
  std::shared_ptr<NSImageCell> imageCell_;
  std::shared_ptr<NSColor> contentTintColor_;
  bool animates_ = true;
};
