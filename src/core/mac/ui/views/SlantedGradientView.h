#pragma once

#include "core/mac/ui/views/BasicView.h"

// A diagonal gradient in a four-sided shape whose bottom edge rises by bottomOffset
// from left to right.
class SlantedGradientView : public BasicView {
public:
  explicit SlantedGradientView(NSRect frame = {});
  explicit SlantedGradientView(const NSCoder& coder);

  static constexpr CGFloat bottomOffset = 12.0;

  std::shared_ptr<NSColor> startColor() const { return startColor_; }
  std::shared_ptr<NSColor> endColor() const { return endColor_; }
  // Stores both colours without a redraw: callers set them before the first drawing.
  virtual void setColors(std::shared_ptr<NSColor> start, std::shared_ptr<NSColor> end);

  void draw(NSRect dirtyRect) override;

private:
  void setDefaults();

  std::shared_ptr<NSColor> startColor_;
  std::shared_ptr<NSColor> endColor_;
};
