#pragma once

#include "platform/appkit/graphics/CGColor.h"

#include <algorithm>
#include <cmath>

// An opaque colour from 0xRRGGBB.
inline CGColor rgb(unsigned value, double alpha = 1)
{
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha};
}

// Equal within one step of eight-bit pixels.
inline bool near(const CGColor& a, const CGColor& b)
{
  const double step = 1.5 / 255;
  return std::abs(a.red - b.red) < step && std::abs(a.green - b.green) < step && std::abs(a.blue - b.blue) < step &&
         std::abs(a.alpha - b.alpha) < step;
}

// How far apart two colours stand for a reader: the ratio of their relative luminances,
// 1 (the same) to 21 (black on white); 3 is the least for bold text.
inline double contrast(const CGColor& a, const CGColor& b)
{
  const auto luminance = [](const CGColor& c) {
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
