#include "platform/appkit/app/ShapeView.h"

#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"

#include <algorithm>

ShapeView::ShapeView(NSRect frame, Kind kind, CGFloat cornerRadius)
    : NSView(frame), kind_(kind), cornerRadius_(cornerRadius)
{
}

void ShapeView::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = radius;
  setNeedsDisplay(true);
}

void ShapeView::setFillColor(std::shared_ptr<NSColor> color)
{
  fillColor_ = std::move(color);
  setNeedsDisplay(true);
}

void ShapeView::setStrokeColor(std::shared_ptr<NSColor> color)
{
  strokeColor_ = std::move(color);
  setNeedsDisplay(true);
}

void ShapeView::setLineWidth(CGFloat width)
{
  lineWidth_ = width;
  setNeedsDisplay(true);
}

void ShapeView::setStrokesInside(bool inside)
{
  strokesInside_ = inside;
  setNeedsDisplay(true);
}

NSBezierPath ShapeView::path(NSRect rect) const
{
  const CGFloat shortSide = std::min(rect.width(), rect.height());
  switch (kind_) {
  case Kind::rectangle:
    return NSBezierPath::bezierPathWithRect(rect);
  case Kind::roundedRectangle: {
    const CGFloat radius = std::clamp<CGFloat>(cornerRadius_, 0, shortSide / 2);
    return NSBezierPath::bezierPathWithRoundedRect(rect, radius, radius);
  }
  case Kind::circle: {
    const NSRect square{rect.midX() - shortSide / 2, rect.midY() - shortSide / 2, shortSide, shortSide};
    return NSBezierPath::bezierPathWithOvalInRect(square);
  }
  case Kind::capsule:
    return NSBezierPath::bezierPathWithRoundedRect(rect, shortSide / 2, shortSide / 2);
  }
  return NSBezierPath::bezierPathWithRect(rect);
}

void ShapeView::draw(NSRect)
{
  if (fillColor_) {
    fillColor_->setFill();
    path(bounds()).fill();
  }
  if (strokeColor_ && lineWidth_ > 0) {
    const CGFloat inset = strokesInside_ ? lineWidth_ / 2 : 0;
    NSBezierPath outline = path(bounds().insetBy(inset, inset));
    outline.setLineWidth(lineWidth_);
    strokeColor_->set();
    outline.stroke();
  }
}
