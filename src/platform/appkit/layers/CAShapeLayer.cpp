#include "platform/appkit/layers/CAShapeLayer.h"

void CAShapeLayer::setPath(std::optional<CGPath> path)
{
  shape_.path = std::move(path);
  changed();
}

void CAShapeLayer::setStrokeColor(std::optional<CGColor> color)
{
  shape_.strokeColor = color;
  changed();
}

void CAShapeLayer::setFillColor(std::optional<CGColor> color)
{
  shape_.fillColor = color;
  changed();
}

void CAShapeLayer::setLineWidth(CGFloat width)
{
  shape_.lineWidth = width;
  changed();
}

void CAShapeLayer::setLineCap(CAShapeLayerLineCap cap)
{
  shape_.lineCap = cap;
  changed();
}

void CAShapeLayer::setStrokeStart(CGFloat start)
{
  shape_.strokeStart = start;
  changed();
}

void CAShapeLayer::setStrokeEnd(CGFloat end)
{
  shape_.strokeEnd = end;
  changed();
}

std::any CAShapeLayer::valueForKeyPath(const std::string& keyPath) const
{
  if (keyPath == "strokeStart")
    return shape_.strokeStart;
  if (keyPath == "strokeEnd")
    return shape_.strokeEnd;
  if (keyPath == "lineWidth")
    return shape_.lineWidth;
  if (keyPath == "strokeColor")
    return anyFrom(shape_.strokeColor);
  if (keyPath == "fillColor")
    return anyFrom(shape_.fillColor);
  return CALayer::valueForKeyPath(keyPath);
}

void CAShapeLayer::setValueForKeyPath(const std::string& keyPath, const std::any& value)
{
  if (keyPath == "strokeColor" || keyPath == "fillColor") {
    (keyPath == "strokeColor" ? shape_.strokeColor : shape_.fillColor) = colorFrom(value);
    changed();
    return;
  }
  CGFloat* field = keyPath == "strokeStart" ? &shape_.strokeStart
                   : keyPath == "strokeEnd" ? &shape_.strokeEnd
                   : keyPath == "lineWidth" ? &shape_.lineWidth
                                            : nullptr;
  if (!field) {
    CALayer::setValueForKeyPath(keyPath, value);
    return;
  }
  if (auto number = numberFrom(value)) {
    *field = *number;
    changed();
  }
}

std::shared_ptr<CALayer> CAShapeLayer::copyModel() const
{
  auto copy = std::make_shared<CAShapeLayer>();
  copyModelInto(*copy);
  copy->shape_ = shape_;
  return copy;
}
