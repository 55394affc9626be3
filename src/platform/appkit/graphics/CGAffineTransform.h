#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// The affine transform of Core Graphics: a point maps to
// (a·x + c·y + tx, b·x + d·y + ty).
struct CGAffineTransform {
  CGFloat a = 1;
  CGFloat b = 0;
  CGFloat c = 0;
  CGFloat d = 1;
  CGFloat tx = 0;
  CGFloat ty = 0;

  static CGAffineTransform identity() { return {}; }
  static CGAffineTransform translation(CGFloat x, CGFloat y) { return {1, 0, 0, 1, x, y}; }
  static CGAffineTransform scale(CGFloat x, CGFloat y) { return {x, 0, 0, y, 0, 0}; }
  static CGAffineTransform rotation(CGFloat radians);

  // First `this`, then `other`.
  CGAffineTransform concatenating(const CGAffineTransform& other) const;
  // The operation first, then `this` (as CGAffineTransformTranslate and friends do).
  CGAffineTransform translatedBy(CGFloat x, CGFloat y) const { return translation(x, y).concatenating(*this); }
  CGAffineTransform scaledBy(CGFloat x, CGFloat y) const { return scale(x, y).concatenating(*this); }
  CGAffineTransform rotated(CGFloat radians) const { return rotation(radians).concatenating(*this); }

  NSPoint apply(NSPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  friend bool operator==(const CGAffineTransform&, const CGAffineTransform&) = default;
};
