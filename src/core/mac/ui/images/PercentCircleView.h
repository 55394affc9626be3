#pragma once

#include "platform/appkit/controls/NSImageView.h"

#include <memory>

class CAShapeLayer;
class NSColor;

// A percentage as a coloured arc over a full-circle track, animated briefly on every
// change. Made from interface files only.
class PercentCircleView : public NSImageView {
public:
  explicit PercentCircleView(const NSCoder& coder);

  const std::shared_ptr<CAShapeLayer>& progressLayer() const { return progressLayer_; }
  const std::shared_ptr<CAShapeLayer>& progressLineLayer() const { return progressLineLayer_; }
  CGFloat innerWidth() const { return innerWidth_; }
  CGFloat outerWidth() const { return outerWidth_; }
  CGFloat startAngle1() const { return startAngle1_; }
  float percent() const { return percent_; }
  void setPercentValue(float percent) { percent_ = percent; }
  const std::shared_ptr<NSColor>& fillColor() const { return fillColor_; }
  // Applied to the arc at once.
  void setFillColor(std::shared_ptr<NSColor> color);

  virtual void animateProgress(float to);
  // Start angle in radians; widths in points.
  virtual void setupLayers(const std::shared_ptr<CALayer>& parent, NSRect rect, CGFloat innerWidth,
                           CGFloat outerWidth, CGFloat startAngle);
  virtual void setupThinRing();
  virtual void setColor(std::shared_ptr<NSColor> color);
  // A whole percent.
  virtual void setPercent(int percent);

  void updateLayer() override;
  void draw(NSRect dirtyRect) override;
  bool isFlipped() const override { return true; }

private:
  std::shared_ptr<CAShapeLayer> progressLayer_;
  std::shared_ptr<CAShapeLayer> progressLineLayer_;
  CGFloat innerWidth_ = 2;
  CGFloat outerWidth_ = 3;
  CGFloat startAngle1_ = -1.5708;
  float percent_ = 0;
  std::shared_ptr<NSColor> fillColor_;
};
