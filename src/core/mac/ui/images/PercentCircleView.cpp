#include "core/mac/ui/images/PercentCircleView.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/CGPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CAShapeLayer.h"

#include <algorithm>

PercentCircleView::PercentCircleView(const NSCoder& coder)
    : NSImageView(coder), progressLayer_(std::make_shared<CAShapeLayer>()),
      progressLineLayer_(std::make_shared<CAShapeLayer>()), fillColor_(fromHex("#E06107"))
{
  setWantsLayer(true);
  setupLayers(layer(), frame(), 16, 18, -1.5708);
}

void PercentCircleView::setFillColor(std::shared_ptr<NSColor> color)
{
  fillColor_ = std::move(color);
  progressLayer_->setStrokeColor(fillColor_->cgColor());
  animateProgress(percent_);
}

void PercentCircleView::setColor(std::shared_ptr<NSColor> color) { setFillColor(std::move(color)); }

void PercentCircleView::setupLayers(const std::shared_ptr<CALayer>& parent, NSRect rect, CGFloat innerWidth,
                                    CGFloat outerWidth, CGFloat startAngle)
{
  innerWidth_ = innerWidth;
  outerWidth_ = outerWidth;

  progressLayer_->setFillColor(std::nullopt);
  progressLayer_->setStrokeColor(fillColor_->cgColor());
  progressLayer_->setLineWidth(innerWidth);
  progressLayer_->setStrokeStart(0);
  progressLayer_->setStrokeEnd(progressLayer_->strokeStart());

  progressLineLayer_->setFillColor(std::nullopt);
  progressLineLayer_->setStrokeColor(paletteNavbarAndButtonsBackground()->cgColor());
  progressLineLayer_->setLineWidth(outerWidth);

  // The track lies below the arc; set up again, both are re-added, not duplicated.
  if (parent) {
    progressLineLayer_->removeFromSuperlayer();
    progressLayer_->removeFromSuperlayer();
    parent->addSublayer(progressLineLayer_);
    parent->addSublayer(progressLayer_);
  }

  const CGFloat w = rect.width();
  const CGFloat h = rect.height();
  const CGFloat side = std::min(w, h);
  const CGFloat d = side - (outerWidth + 1);
  const CGFloat cx = w / 2 - 1;
  const CGFloat cy = h / 2;
  const NSRect circle{cx - d / 2, cy - d / 2, d, d};
  const auto turn = CGAffineTransform::translation(cx, cy).rotated(startAngle).translatedBy(-cx, -cy);
  progressLayer_->setPath(CGPath::ellipseIn(circle, turn));
  progressLineLayer_->setPath(CGPath::ellipseIn(circle));
}

void PercentCircleView::setupThinRing() { setupLayers(layer(), frame(), 6, 7, -1.5708); }

void PercentCircleView::setPercent(int percent)
{
  percent_ = static_cast<float>(percent) / 100.0f;
  animateProgress(percent_);
}

void PercentCircleView::animateProgress(float to)
{
  progressLayer_->setHidden(false);
  progressLineLayer_->setHidden(false);
  // Every redraw asks again for the current fraction. Restarting the animation then
  // would repaint the view, which redraws it: an animation without end.
  if (progressLayer_->strokeEnd() == static_cast<CGFloat>(to))
    return;
  auto animation = std::make_shared<CABasicAnimation>("strokeEnd");
  animation->setFromValue(progressLayer_->strokeEnd());
  animation->setToValue(static_cast<CGFloat>(to));
  animation->setDuration(0.2);
  animation->setFillMode(CAMediaTimingFillMode::forwards);
  progressLayer_->setStrokeEnd(to);
  progressLayer_->add(animation, "animation");
}

void PercentCircleView::updateLayer()
{
  progressLayer_->setStrokeColor(fillColor_->cgColor());
  animateProgress(percent_);
}

void PercentCircleView::draw(NSRect dirtyRect)
{
  updateLayer();
  NSImageView::draw(dirtyRect);
}
