#pragma once

#include "platform/appkit/controls/NSSliderCell.h"
#include "platform/appkit/graphics/NSColor.h"

#include <memory>
#include <utility>

// A flat two-colour bar, filled from its start to the knob's middle (right to left:
// from the knob's middle to its end), under a light disc in a thin dark ring. AppKit's
// knob geometry is kept.
class CustomSliderCell : public NSSliderCell {
public:
  using NSSliderCell::NSSliderCell;

  // Used from the next drawing on.
  void setColors(std::shared_ptr<NSColor> filled, std::shared_ptr<NSColor> empty);
  const std::shared_ptr<NSColor>& filledColor() const { return filledColor_; }
  const std::shared_ptr<NSColor>& emptyColor() const { return emptyColor_; }

  void drawBar(NSRect inside, bool flipped) override;
  void drawKnob(NSRect knobRect) override;
  using NSSliderCell::drawKnob;

  // The filled part of the bar `r` for a knob whose middle is at `knobMidX`; its width
  // is measured from 0, not from the bar's start.
  static NSRect filledBarRect(NSRect r, CGFloat knobMidX, bool rightToLeft);
  // The ring's and the disc's squares for the knob rectangle `k`, at its minX, minY corner.
  static std::pair<NSRect, NSRect> ringRects(NSRect k);

private:
  std::shared_ptr<NSColor> filledColor_ = NSColor::scrubberTexturedBackgroundColor();
  std::shared_ptr<NSColor> emptyColor_ = NSColor::controlBackgroundColor();
};

// Fills the empty colour over the bar, then the filled part; shared by the slider cells.
void drawTwoColourBar(const NSSliderCell& cell, NSRect bar, const NSColor& empty, const NSColor& filled);
// The application's layout direction, read afresh.
bool applicationIsRightToLeft();
