#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class NSImage;

// The declarative "resizable, scaled to fill" picture: the image covers the whole frame
// with its aspect ratio kept, centred, and what overflows is cut off at the frame (or at
// its rounded corners).
class ScaledToFillImageView : public NSView {
public:
  explicit ScaledToFillImageView(NSRect frame = {});

  // Where an image of that size is drawn to fill the area: at least as large as the area
  // on both axes, centred on it. Empty for an empty image.
  static NSRect fillRect(NSSize imageSize, NSRect area);

  std::shared_ptr<NSImage> image() const { return image_; }
  void setImage(std::shared_ptr<NSImage> image);
  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius);

  void draw(NSRect dirtyRect) override;

private:
  std::shared_ptr<NSImage> image_;
  CGFloat cornerRadius_ = 0;
};
