#pragma once

#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSImage;

// A leading image, the title and a trailing second image as one row against the
// trailing edge. The second image is tinted in the title colour; title colour and
// background swap while the pointer is over the button. Draws nothing of its own
// until it has a title, an image and a second image.
class ButtonWithTwoImages : public BorderedBasicButton {
public:
  explicit ButtonWithTwoImages(NSRect frame = {});
  explicit ButtonWithTwoImages(const NSCoder& coder);

  struct Setup {
    std::string title;
    std::shared_ptr<NSColor> textColor;
    std::shared_ptr<NSColor> mouseOverTextColor;
    std::shared_ptr<NSFont> font;
    std::string toolTip;
    std::shared_ptr<NSColor> backgroundColor;
    std::shared_ptr<NSColor> mouseOverBackgroundColor;
    std::shared_ptr<NSImage> image;
    std::shared_ptr<NSImage> secondImage;
  };
  virtual void setup(const Setup& values);
  virtual void trackMouseOver();
  // The row the button stands in, when the row is one click target with it, shows the
  // button's mouse-over colours while the pointer is anywhere over the row.
  void setRowHovered(bool hovered);
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSColor> textColor() const { return textColor_; }
  std::shared_ptr<NSColor> mouseOffTextColor() const { return mouseOffTextColor_; }
  std::shared_ptr<NSColor> mouseOverTextColor() const { return mouseOverTextColor_; }
  std::shared_ptr<NSColor> mouseOffBackgroundColor() const { return mouseOffBackgroundColor_; }
  std::shared_ptr<NSColor> mouseOverBackgroundColor() const { return mouseOverBackgroundColor_; }
  CGFloat imageSpacing() const { return imageSpacing_; }
  void setImageSpacing(CGFloat spacing) { imageSpacing_ = spacing; }
  CGFloat maxRows() const { return maxRows_; }
  void setMaxRows(CGFloat rows) { maxRows_ = rows; }
  std::shared_ptr<NSImage> tintedSecondImage() const { return tintedSecondImage_; }
  std::shared_ptr<NSImage> secondImage() const { return secondImage_; }

private:
  void setDefaults();
  void showMouse(bool over);

  std::vector<AnyCancellable> subscriptions_;
  std::shared_ptr<NSColor> textColor_;
  std::shared_ptr<NSColor> mouseOffTextColor_;
  std::shared_ptr<NSColor> mouseOverTextColor_;
  std::shared_ptr<NSColor> mouseOffBackgroundColor_;
  std::shared_ptr<NSColor> mouseOverBackgroundColor_;
  bool mouseOver_ = false;
  bool rowHovered_ = false;
  CGFloat imageSpacing_ = 12;
  CGFloat maxRows_ = 1;
  std::shared_ptr<NSImage> tintedSecondImage_;
  std::shared_ptr<NSImage> secondImage_;
};
