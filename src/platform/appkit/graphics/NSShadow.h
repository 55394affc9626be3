#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSColor;

// A shadow for later drawing in the current graphics state. The offset keeps the
// platform's unflipped sense in every view: a positive height lies above the shape.
class NSShadow {
public:
  NSShadow();

  std::shared_ptr<NSColor> shadowColor() const { return shadowColor_; }
  void setShadowColor(std::shared_ptr<NSColor> color) { shadowColor_ = std::move(color); }
  NSSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(NSSize offset) { shadowOffset_ = offset; }
  CGFloat shadowBlurRadius() const { return shadowBlurRadius_; }
  void setShadowBlurRadius(CGFloat radius) { shadowBlurRadius_ = radius; }

  // Applies to later fills, strokes, images and text until the state is restored.
  void set() const;

private:
  std::shared_ptr<NSColor> shadowColor_;
  NSSize shadowOffset_;
  CGFloat shadowBlurRadius_ = 0;
};
