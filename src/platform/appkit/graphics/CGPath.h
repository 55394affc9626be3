#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/CGAffineTransform.h"

#include <array>
#include <vector>

enum class CGPathElementType { moveToPoint, addLineToPoint, addQuadCurveToPoint, addCurveToPoint, closeSubpath };

// The points a segment uses: one for moves and lines, two for quadratic curves (control,
// end), three for cubic curves (control 1, control 2, end), none for a close.
struct CGPathElement {
  CGPathElementType type = CGPathElementType::moveToPoint;
  std::array<NSPoint, 3> points{};
  friend bool operator==(const CGPathElement&, const CGPathElement&) = default;
};

// An immutable path of Core Graphics; NSBezierPath and shape layers share its elements.
class CGPath {
public:
  CGPath() = default;
  explicit CGPath(std::vector<CGPathElement> elements) : elements_(std::move(elements)) {}

  static CGPath rect(const NSRect& rect, const CGAffineTransform& transform = {});
  static CGPath ellipseIn(const NSRect& rect, const CGAffineTransform& transform = {});

  const std::vector<CGPathElement>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // The smallest rectangle holding every point, control points included.
  NSRect boundingBox() const;
  CGPath copy(const CGAffineTransform& transform) const;

  friend bool operator==(const CGPath&, const CGPath&) = default;

protected:
  std::vector<CGPathElement> elements_;
};

class CGMutablePath : public CGPath {
public:
  void move(NSPoint to, const CGAffineTransform& transform = {});
  void addLine(NSPoint to, const CGAffineTransform& transform = {});
  void addQuadCurve(NSPoint to, NSPoint control, const CGAffineTransform& transform = {});
  void addCurve(NSPoint to, NSPoint control1, NSPoint control2, const CGAffineTransform& transform = {});
  void addRect(const NSRect& rect, const CGAffineTransform& transform = {});
  void addEllipse(const NSRect& rect, const CGAffineTransform& transform = {});
  // Angles in radians from +x; clockwise in a y-up space.
  void addArc(NSPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise,
              const CGAffineTransform& transform = {});
  void addPath(const CGPath& path, const CGAffineTransform& transform = {});
  void closeSubpath();
};
