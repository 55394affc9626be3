#pragma once

#include "platform/appkit/controls/NSActionCell.h"

#include <memory>
#include <string>

class NSColor;
class NSImage;

enum class NSTickMarkPosition : unsigned long { below = 0, above = 1 };

// The drawing and geometry of a slider. Rectangles are in the slider's coordinates,
// computed for a flipped or an unflipped system as asked: the bar runs along the
// slider, the knob (knobThickness() along the bar) sits where the value puts it, and
// tick marks take a strip on their side. The value is kept between the minimum and
// the maximum.
class NSSliderCell : public NSActionCell {
public:
  NSSliderCell();
  explicit NSSliderCell(std::string textCell);
  explicit NSSliderCell(std::shared_ptr<NSImage> imageCell);
  explicit NSSliderCell(const NSCoder& coder);
  ~NSSliderCell() override;

  double minValue() const { return minValue_; }
  void setMinValue(double value);
  double maxValue() const { return maxValue_; }
  void setMaxValue(double value);
  // The step of the value while Option is held during tracking; 0 when none.
  double altIncrementValue() const { return altIncrementValue_; }
  void setAltIncrementValue(double value) { altIncrementValue_ = value; }
  long numberOfTickMarks() const { return numberOfTickMarks_; }
  void setNumberOfTickMarks(long count);
  NSTickMarkPosition tickMarkPosition() const { return tickMarkPosition_; }
  void setTickMarkPosition(NSTickMarkPosition position);
  bool allowsTickMarkValuesOnly() const { return allowsTickMarkValuesOnly_; }
  void setAllowsTickMarkValuesOnly(bool only);
  bool isVertical() const { return vertical_; }
  void setVertical(bool vertical);
  // The filled part of the bar; the accent colour when none.
  std::shared_ptr<NSColor> trackFillColor() const { return trackFillColor_; }
  void setTrackFillColor(std::shared_ptr<NSColor> color);

  void setDoubleValue(double value) override;
  double tickMarkValue(long at) const;
  double closestTickMarkValue(double to) const;
  // Where the value sits between the minimum (0) and the maximum (1); 0 for an empty range.
  double fraction() const;
  // The value at a point of the slider, along the bar, before tick snapping.
  double value(NSPoint at, bool flipped) const;

  virtual CGFloat knobThickness() const;
  // The slider's bounds: where the knob tracks the pointer.
  NSRect trackRect() const;
  virtual NSRect barRect(bool flipped) const;
  virtual NSRect knobRect(bool flipped) const;
  NSRect rectOfTickMark(long at) const;

  virtual void drawBar(NSRect inside, bool flipped);
  // Draws the knob in the rectangle; drawKnob() uses knobRect of the slider's flip.
  virtual void drawKnob(NSRect knobRect);
  void drawKnob();
  virtual void drawTickMarks();

  void draw(NSRect withFrame, NSView& in) override;
  void drawInterior(NSRect withFrame, NSView& in) override;
  NSSize cellSize() const override;

private:
  NSRect bounds() const;
  bool controlFlipped() const;
  // A rectangle of the unflipped system, for a flipped one when asked.
  NSRect oriented(NSRect unflipped, bool flipped) const;
  // The strip the knob and the bar use, unflipped (tick marks take the rest).
  NSRect trackArea() const;

  double minValue_ = 0;
  double maxValue_ = 1;
  double altIncrementValue_ = 0;
  long numberOfTickMarks_ = 0;
  NSTickMarkPosition tickMarkPosition_ = NSTickMarkPosition::below;
  bool allowsTickMarkValuesOnly_ = false;
  bool vertical_ = false;
  std::shared_ptr<NSColor> trackFillColor_;
};
