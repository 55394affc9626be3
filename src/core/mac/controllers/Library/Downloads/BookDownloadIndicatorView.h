#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class CALayer;
class CAShapeLayer;

// A book's download progress over its cover: a white ring, an arc in the theme colour
// that grows clockwise from 12 o'clock, and a white rounded square in the middle, all
// measured from the size the view is given (ring width 0.15 of the width, square half
// the width and height with corners of a fifteenth of the width). It has no state of
// its own: the cover hands it each new fraction, and the arc alone eases out to it.
// Main thread only.
class BookDownloadIndicatorView : public NSView {
public:
  static constexpr double animationDuration = 0.35;

  explicit BookDownloadIndicatorView(CGFloat progress);
  void didMake() override;

  CGFloat progress() const { return progress_; }
  // A new fraction, 0 to 1: the arc grows or shrinks to it with an ease-out curve.
  void setProgress(CGFloat progress);

  void setFrame(NSRect frame) override;
  void viewDidChangeEffectiveAppearance() override;

  const std::shared_ptr<CAShapeLayer>& track() const { return track_; }
  const std::shared_ptr<CAShapeLayer>& arc() const { return arc_; }
  const std::shared_ptr<CALayer>& centreSquare() const { return square_; }

private:
  void layOut();
  void applyColours();

  CGFloat progress_;
  std::shared_ptr<CAShapeLayer> track_;
  std::shared_ptr<CAShapeLayer> arc_;
  std::shared_ptr<CALayer> square_;
};
