#include "core/mac/controllers/Library/Downloads/BookDownloadIndicatorView.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/CGPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CAMediaTimingFunction.h"
#include "platform/appkit/layers/CAShapeLayer.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr CGColor white{1, 1, 1, 1};

} // namespace

BookDownloadIndicatorView::BookDownloadIndicatorView(CGFloat progress)
    : progress_(progress), track_(std::make_shared<CAShapeLayer>()), arc_(std::make_shared<CAShapeLayer>()),
      square_(std::make_shared<CALayer>())
{
}

void BookDownloadIndicatorView::didMake()
{
  NSView::didMake();
  assertMainThread("BookDownloadIndicatorView.body");
  setWantsLayer(true);
  // Back to front: the track, the arc, the square.
  layer()->addSublayer(track_);
  layer()->addSublayer(arc_);
  layer()->addSublayer(square_);

  track_->setFillColor(std::nullopt);
  track_->setLineCap(CAShapeLayerLineCap::butt);
  arc_->setFillColor(std::nullopt);
  arc_->setLineCap(CAShapeLayerLineCap::round);
  arc_->setStrokeStart(0);
  arc_->setStrokeEnd(progress_);
  applyColours();
  layOut();
}

void BookDownloadIndicatorView::setProgress(CGFloat progress)
{
  assertMainThread("BookDownloadIndicatorView.body");
  if (progress == progress_)
    return;
  // A change during a running animation starts from where the arc is drawn now.
  const auto shown = std::dynamic_pointer_cast<CAShapeLayer>(arc_->presentation());
  const CGFloat from = shown ? shown->strokeEnd() : arc_->strokeEnd();
  progress_ = progress;
  auto animation = std::make_shared<CABasicAnimation>("strokeEnd");
  animation->setFromValue(from);
  animation->setToValue(progress);
  animation->setDuration(animationDuration);
  animation->setTimingFunction(CAMediaTimingFunction(CAMediaTimingFunction::Name::easeOut));
  arc_->setStrokeEnd(progress);
  arc_->add(animation, "progress");
}

void BookDownloadIndicatorView::setFrame(NSRect frame)
{
  NSView::setFrame(frame);
  layOut();
}

void BookDownloadIndicatorView::viewDidChangeEffectiveAppearance()
{
  NSView::viewDidChangeEffectiveAppearance();
  applyColours();
}

void BookDownloadIndicatorView::applyColours()
{
  track_->setStrokeColor(white);
  arc_->setStrokeColor(paletteThemeColor9C()->cgColor());
  square_->setBackgroundColor(white);
}

void BookDownloadIndicatorView::layOut()
{
  const CGFloat w = bounds().width();
  const CGFloat h = bounds().height();
  const NSRect whole{0, 0, w, h};
  track_->setFrame(whole);
  arc_->setFrame(whole);

  // Both rings take their width from the view's width alone, also when it is taller.
  const CGFloat lineWidth = 0.15 * w;
  const NSPoint centre{w / 2, h / 2};
  const CGFloat radius = std::min(w, h) / 2;
  CGMutablePath ring;
  // From 12 o'clock, clockwise, once round: the arc's stroke end is the fraction done.
  ring.addArc(centre, radius, std::numbers::pi / 2, std::numbers::pi / 2 - 2 * std::numbers::pi, true);
  track_->setPath(ring);
  track_->setLineWidth(lineWidth);
  arc_->setPath(ring);
  arc_->setLineWidth(lineWidth);

  square_->setFrame({w / 4, h / 4, w / 2, h / 2});
  square_->setCornerRadius(w / 15);
}
