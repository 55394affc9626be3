#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

class NSImage;

// A rounded tile with an image and the title side by side, centred as a pair; fill,
// image and title colour follow the state. Draws only the layer until it has both
// images and a title.
class ImageTextStateButton : public BasicButton {
public:
  explicit ImageTextStateButton(NSRect frame = {});
  explicit ImageTextStateButton(const NSCoder& coder);

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setup(const std::string& title, std::shared_ptr<NSColor> textColor, std::shared_ptr<NSFont> font,
                     std::shared_ptr<NSColor> buttonColor, std::shared_ptr<NSColor> onColor, NSSize size,
                     std::shared_ptr<NSImage> selectedImage, std::shared_ptr<NSImage> unselectedImage);
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSColor> onColor() const { return onColor_; }
  void setOnColor(std::shared_ptr<NSColor> color) { onColor_ = std::move(color); }
  std::shared_ptr<NSColor> textColor() const { return textColor_; }
  void setTextColor(std::shared_ptr<NSColor> color) { textColor_ = std::move(color); }
  std::shared_ptr<NSColor> selectedTextColor() const { return selectedTextColor_; }
  void setSelectedTextColor(std::shared_ptr<NSColor> color) { selectedTextColor_ = std::move(color); }
  std::shared_ptr<NSColor> buttonColor() const { return buttonColor_; }
  void setButtonColor(std::shared_ptr<NSColor> color) { buttonColor_ = std::move(color); }
  std::shared_ptr<NSImage> selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<NSImage> image) { selectedImage_ = std::move(image); }
  std::shared_ptr<NSImage> unselectedImage() const { return unselectedImage_; }
  void setUnselectedImage(std::shared_ptr<NSImage> image) { unselectedImage_ = std::move(image); }

private:
  void setDefaults();

  std::shared_ptr<NSColor> onColor_;
  std::shared_ptr<NSColor> textColor_;
  std::shared_ptr<NSColor> selectedTextColor_;
  std::shared_ptr<NSColor> buttonColor_;
  std::shared_ptr<NSImage> selectedImage_;
  std::shared_ptr<NSImage> unselectedImage_;
};
