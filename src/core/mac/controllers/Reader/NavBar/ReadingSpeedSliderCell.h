#pragma once

#include "platform/appkit/controls/NSSliderCell.h"
#include "platform/appkit/graphics/NSColor.h"

#include <memory>

// A flat two-colour bar with a narrow upright pill for a knob, which the cell places
// itself: its left edge at the value's place along the bar.
class ReadingSpeedSliderCell : public NSSliderCell {
public:
  using NSSliderCell::NSSliderCell;

  // Used from the next drawing on.
  void setColors(std::shared_ptr<NSColor> filled, std::shared_ptr<NSColor> empty, std::shared_ptr<NSColor> knob);
  const std::shared_ptr<NSColor>& knobColor() const { return knobColor_; }
  const std::shared_ptr<NSColor>& filledColor() const { return filledColor_; }
  const std::shared_ptr<NSColor>& emptyColor() const { return emptyColor_; }

  CGFloat knobThickness() const override { return 8; }
  // 8 × 24 at y = 6 whatever the flip; at x 0 for an empty range.
  NSRect knobRect(bool flipped) const override;
  void drawKnob(NSRect knobRect) override;
  using NSSliderCell::drawKnob;
  void drawBar(NSRect inside, bool flipped) override;

  // The pill inside the knob rectangle `k`: the whole of it when narrower than the pill.
  static NSRect pillRect(NSRect k, CGFloat thickness);

private:
  std::shared_ptr<NSColor> knobColor_ = NSColor::gray();
  std::shared_ptr<NSColor> filledColor_ = NSColor::scrubberTexturedBackgroundColor();
  std::shared_ptr<NSColor> emptyColor_ = NSColor::controlBackgroundColor();
};
