#pragma once

#include "ColorTestSupport.h"

#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <functional>
#include <memory>

// The smallest rectangle (in pixels, top-left origin) holding every pixel that
// matches; empty (width 0) when none does.
struct InkBox {
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool empty() const { return maxX < minX; }
  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
};

inline InkBox inkOf(const FrameCapture& picture, const std::function<bool(const CGColor&)>& matches)
{
  InkBox box{picture.width(), picture.height(), -1, -1};
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (matches(picture.pixel(x, y))) {
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
      }
  if (box.maxX < 0)
    return {};
  return box;
}

// Pixels close to the colour (text is anti-aliased: its core pixels match).
inline std::function<bool(const CGColor&)> closeTo(const CGColor& colour, double tolerance = 0.12)
{
  return [colour, tolerance](const CGColor& p) {
    return p.alpha > 0.9 && std::abs(p.red - colour.red) < tolerance && std::abs(p.green - colour.green) < tolerance &&
           std::abs(p.blue - colour.blue) < tolerance;
  };
}

// Plain colours for titles, tints and grounds, easy to tell apart in a capture.
inline std::shared_ptr<NSColor> red()
{
  static const auto colour = NSColor::colorWithSRGBRed(1, 0, 0, 1);
  return colour;
}
inline std::shared_ptr<NSColor> green()
{
  static const auto colour = NSColor::colorWithSRGBRed(0, 0.8, 0, 1);
  return colour;
}
inline std::shared_ptr<NSColor> blue()
{
  static const auto colour = NSColor::colorWithSRGBRed(0, 0, 1, 1);
  return colour;
}
inline std::shared_ptr<NSColor> yellow()
{
  static const auto colour = NSColor::colorWithSRGBRed(1, 1, 0, 1);
  return colour;
}
inline std::shared_ptr<NSColor> magenta()
{
  static const auto colour = NSColor::colorWithSRGBRed(1, 0, 1, 1);
  return colour;
}
inline std::shared_ptr<NSColor> white()
{
  static const auto colour = NSColor::colorWithSRGBRed(1, 1, 1, 1);
  return colour;
}
inline std::shared_ptr<NSColor> grey()
{
  static const auto colour = NSColor::colorWithSRGBRed(0.9, 0.9, 0.9, 1);
  return colour;
}
