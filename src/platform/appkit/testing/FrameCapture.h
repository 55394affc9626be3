#pragma once

#include "platform/appkit/CGColor.h"

#include <cstdint>
#include <vector>

class NSView;
class NSWindow;

// A view rendered offscreen, with its subviews, for looking at pixels. Pixel rows
// run top to bottom as on screen.
class FrameCapture {
public:
  static FrameCapture of(NSView& view);
  static FrameCapture of(NSWindow& window);

  int width() const { return width_; }
  int height() const { return height_; }
  // Top-left origin, whole device pixels.
  CGColor pixel(int x, int y) const;
  bool savePNG(const char* path) const;

private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> argb_;
};
