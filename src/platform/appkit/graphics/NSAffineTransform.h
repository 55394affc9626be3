#pragma once

#include "platform/appkit/graphics/CGAffineTransform.h"

// A transform that is built up step by step: each step applies to points before the
// steps already in it, as on the platform. Positive rotations turn counter-clockwise
// in unflipped coordinates.
class NSAffineTransform {
public:
  NSAffineTransform() = default;
  explicit NSAffineTransform(const CGAffineTransform& matrix) : matrix_(matrix) {}

  void translate(CGFloat xBy, CGFloat yBy) { matrix_ = matrix_.translatedBy(xBy, yBy); }
  void rotate(CGFloat byDegrees);
  void scale(CGFloat by) { matrix_ = matrix_.scaledBy(by, by); }
  void scale(CGFloat x, CGFloat y) { matrix_ = matrix_.scaledBy(x, y); }
  void append(const NSAffineTransform& other) { matrix_ = matrix_.concatenating(other.matrix_); }
  void invert();

  NSPoint transform(NSPoint point) const { return matrix_.apply(point); }
  NSSize transform(NSSize size) const { return {matrix_.a * size.width + matrix_.c * size.height, matrix_.b * size.width + matrix_.d * size.height}; }
  // Applies the transform to the current graphics context's coordinates.
  void concat() const;

  const CGAffineTransform& matrix() const { return matrix_; }

private:
  CGAffineTransform matrix_;
};
