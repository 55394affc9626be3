#pragma once

#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/graphics/CGPath.h"

#include <optional>

enum class CAShapeLayerLineCap { butt, round, square };

// A layer that fills and strokes a path given in its own coordinates. strokeStart and
// strokeEnd are fractions of the whole path's length; the stroke covers what lies
// between them.
class CAShapeLayer : public CALayer {
public:
  const std::optional<CGPath>& path() const { return shape_.path; }
  void setPath(std::optional<CGPath> path);
  std::optional<CGColor> strokeColor() const { return shape_.strokeColor; }
  void setStrokeColor(std::optional<CGColor> color);
  std::optional<CGColor> fillColor() const { return shape_.fillColor; }
  void setFillColor(std::optional<CGColor> color);
  CGFloat lineWidth() const { return shape_.lineWidth; }
  void setLineWidth(CGFloat width);
  CAShapeLayerLineCap lineCap() const { return shape_.lineCap; }
  void setLineCap(CAShapeLayerLineCap cap);
  CGFloat strokeStart() const { return shape_.strokeStart; }
  void setStrokeStart(CGFloat start);
  CGFloat strokeEnd() const { return shape_.strokeEnd; }
  void setStrokeEnd(CGFloat end);

  std::any valueForKeyPath(const std::string& keyPath) const override;
  void setValueForKeyPath(const std::string& keyPath, const std::any& value) override;

protected:
  std::shared_ptr<CALayer> copyModel() const override;

private:
  struct Shape {
    std::optional<CGPath> path;
    std::optional<CGColor> strokeColor;
    std::optional<CGColor> fillColor = CGColor{0, 0, 0, 1};
    CGFloat lineWidth = 1;
    CAShapeLayerLineCap lineCap = CAShapeLayerLineCap::butt;
    CGFloat strokeStart = 0;
    CGFloat strokeEnd = 1;
  };
  Shape shape_;
};
