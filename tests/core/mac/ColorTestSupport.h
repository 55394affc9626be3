#pragma once

#include "platform/appkit/graphics/CGColor.h"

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
