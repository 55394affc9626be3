#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/CGPath.h"

#include <vector>

class NSAffineTransform;

enum class NSLineCapStyle { butt = 0, round = 1, square = 2 };
enum class NSLineJoinStyle { miter = 0, round = 1, bevel = 2 };
enum class NSWindingRule { nonZero = 0, evenOdd = 1 };

// A path in the current context's coordinates, with its own stroke settings. Arc
// angles are degrees, counter-clockwise from +x in the view's own coordinates (so a
// flipped view sees them mirrored, as on the platform).
class NSBezierPath {
public:
  NSBezierPath() = default;

  static NSBezierPath bezierPathWithRect(const NSRect& rect);
  static NSBezierPath bezierPathWithOvalInRect(const NSRect& rect);
  static NSBezierPath bezierPathWithRoundedRect(const NSRect& rect, CGFloat xRadius, CGFloat yRadius);

  void move(NSPoint to);
  void line(NSPoint to);
  void curve(NSPoint to, NSPoint controlPoint1, NSPoint controlPoint2);
  void appendArc(NSPoint withCenter, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise = false);
  void appendRect(const NSRect& rect);
  void appendOval(const NSRect& inRect);
  void appendRoundedRect(const NSRect& rect, CGFloat xRadius, CGFloat yRadius);
  void append(const NSBezierPath& path);
  void close();
  void removeAllPoints() { elements_.clear(); }
  void transform(const NSAffineTransform& using_);

  // Paint with the current context's fill or stroke colour, shadow and compositing
  // operation; nothing when there is no current context.
  void fill() const;
  void stroke() const;
  // Intersects the current clip with the path until the graphics state is restored.
  void addClip() const;
  // Replaces the current clip with the path.
  void setClip() const;

  CGFloat lineWidth() const { return lineWidth_; }
  void setLineWidth(CGFloat width) { lineWidth_ = width; }
  NSLineCapStyle lineCapStyle() const { return lineCap_; }
  void setLineCapStyle(NSLineCapStyle style) { lineCap_ = style; }
  NSLineJoinStyle lineJoinStyle() const { return lineJoin_; }
  void setLineJoinStyle(NSLineJoinStyle style) { lineJoin_ = style; }
  CGFloat miterLimit() const { return miterLimit_; }
  void setMiterLimit(CGFloat limit) { miterLimit_ = limit; }
  NSWindingRule windingRule() const { return windingRule_; }
  void setWindingRule(NSWindingRule rule) { windingRule_ = rule; }
  void setLineDash(const std::vector<CGFloat>& pattern, CGFloat phase);

  bool isEmpty() const { return elements_.empty(); }
  // The tight bounds of the curves (control points outside the curve not included).
  NSRect bounds() const;
  bool contains(NSPoint point) const;
  CGPath cgPath() const { return CGPath(elements_); }
  const std::vector<CGPathElement>& elements() const { return elements_; }

private:
  std::vector<CGPathElement> elements_;
  CGFloat lineWidth_ = 1;
  NSLineCapStyle lineCap_ = NSLineCapStyle::butt;
  NSLineJoinStyle lineJoin_ = NSLineJoinStyle::miter;
  CGFloat miterLimit_ = 10;
  NSWindingRule windingRule_ = NSWindingRule::nonZero;
  std::vector<CGFloat> dashPattern_;
  CGFloat dashPhase_ = 0;
};
