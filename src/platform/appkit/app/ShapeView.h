#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class NSBezierPath;
class NSColor;

// A filled and stroked shape filling its bounds, for the declarative screens'
// rectangles, rounded rectangles (continuous corners are drawn as ordinary round
// ones), circles and rings, and capsules. The outline is stroked on the shape's edge,
// or inside it so the whole line stays within the bounds.
class ShapeView : public NSView {
public:
  enum class Kind { rectangle, roundedRectangle, circle, capsule };

  ShapeView(NSRect frame, Kind kind, CGFloat cornerRadius = 0);

  Kind kind() const { return kind_; }
  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius);
  std::shared_ptr<NSColor> fillColor() const { return fillColor_; }
  void setFillColor(std::shared_ptr<NSColor> color);
  std::shared_ptr<NSColor> strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::shared_ptr<NSColor> color);
  CGFloat lineWidth() const { return lineWidth_; }
  void setLineWidth(CGFloat width);
  bool strokesInside() const { return strokesInside_; }
  void setStrokesInside(bool inside);

  // The shape's outline in a rectangle.
  NSBezierPath path(NSRect rect) const;
  void draw(NSRect dirtyRect) override;

private:
  Kind kind_;
  CGFloat cornerRadius_;
  std::shared_ptr<NSColor> fillColor_;
  std::shared_ptr<NSColor> strokeColor_;
  CGFloat lineWidth_ = 0;
  bool strokesInside_ = false;
};
