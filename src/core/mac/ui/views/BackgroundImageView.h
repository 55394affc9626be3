#pragma once

#include "core/mac/ui/views/BasicView.h"

class NSImage;

// Draws an image at its origin: at natural size when it fits, else scaled by its
// longer side (respectAspectRatio), or stretched to the bounds. Assigning the image or
// the flag does not redraw by itself.
class BackgroundImageView : public BasicView {
public:
  using BasicView::BasicView;

  std::shared_ptr<NSImage> image() const { return image_; }
  void setImage(std::shared_ptr<NSImage> image) { image_ = std::move(image); }
  bool respectAspectRatio() const { return respectAspectRatio_; }
  void setRespectAspectRatio(bool respect) { respectAspectRatio_ = respect; }

  // The size the image is drawn at; the banners size their layout with it too. An
  // image scaled by its longer side may exceed the bounds along the other.
  virtual NSSize imageDrawingSize(const NSImage& image) const;
  // The name the banners know it by.
  NSSize imageDrawingRect(const NSImage& image) const { return imageDrawingSize(image); }

  void draw(NSRect dirtyRect) override;

private:
  std::shared_ptr<NSImage> image_;
  bool respectAspectRatio_ = true;
};
