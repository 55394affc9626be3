#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// A resolved colour: four sRGB components, no longer following the appearance.
struct CGColor {
  CGFloat red = 0;
  CGFloat green = 0;
  CGFloat blue = 0;
  CGFloat alpha = 1;

  CGColor copy(CGFloat newAlpha) const { return {red, green, blue, newAlpha}; }
  friend bool operator==(const CGColor&, const CGColor&) = default;
};
