#pragma once

#include "platform/appkit/controls/NSCell.h"

// Raw values as on the platform.
enum class NSImageAlignment : unsigned long {
  alignCenter = 0,
  alignTop = 1,
  alignTopLeft = 2,
  alignTopRight = 3,
  alignLeft = 4,
  alignBottom = 5,
  alignBottomLeft = 6,
  alignBottomRight = 7,
  alignRight = 8,
};

enum class NSImageFrameStyle : unsigned long { none = 0, photo = 1, grayBezel = 2, groove = 3, button = 4 };

// The cell of an image view: the image scaled and placed within the bounds.
class NSImageCell : public NSCell {
public:
  NSImageCell() = default;
  explicit NSImageCell(std::shared_ptr<NSImage> imageCell) : NSCell(std::move(imageCell)) {}
  explicit NSImageCell(const NSCoder& coder) : NSCell(coder) {}

  NSImageScaling imageScaling() const { return imageScaling_; }
  void setImageScaling(NSImageScaling scaling);
  NSImageAlignment imageAlignment() const { return imageAlignment_; }
  void setImageAlignment(NSImageAlignment alignment);
  NSImageFrameStyle imageFrameStyle() const { return imageFrameStyle_; }
  void setImageFrameStyle(NSImageFrameStyle style);

  void drawInterior(NSRect withFrame, NSView& in) override;
  NSRect imageRect(NSRect forBounds) const override;
  NSSize cellSize() const override;

private:
  NSImageScaling imageScaling_ = NSImageScaling::scaleProportionallyDown;
  NSImageAlignment imageAlignment_ = NSImageAlignment::alignCenter;
  NSImageFrameStyle imageFrameStyle_ = NSImageFrameStyle::none;
};
