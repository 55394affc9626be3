#pragma once

#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/controls/NSSliderCell.h"

#include <memory>

class NSColor;

// A knob on a bar, picking a value between the minimum and the maximum.
//   - Mouse, from press to release (each with its event as NSApp's current event): a
//     press moves the knob to the pointer (or grabs it where it was pressed,
//     after which it moves as far as the pointer does) and sends
//     the action when continuous; each drag moves it and sends the action when
//     continuous; the release always sends it. A disabled slider ignores the mouse.
//   - Keys: the arrows move by one tick when there are tick marks, else by a
//     twentieth of the range, and send the action.
//   - Accessibility: a slider whose value is the number; setting the value sends the
//     action with no current event.
class NSSlider : public NSControl {
public:
  explicit NSSlider(NSRect frame = {});
  explicit NSSlider(const NSCoder& coder);
  ~NSSlider() override;

  std::shared_ptr<NSSliderCell> sliderCell() const { return sliderCell_; }
  // Another slider cell may replace the cell (a cell of another kind is refused).
  void setCell(std::shared_ptr<NSCell> cell) override;

  double minValue() const { return sliderCell_->minValue(); }
  void setMinValue(double value) { sliderCell_->setMinValue(value); }
  double maxValue() const { return sliderCell_->maxValue(); }
  void setMaxValue(double value) { sliderCell_->setMaxValue(value); }
  double altIncrementValue() const { return sliderCell_->altIncrementValue(); }
  void setAltIncrementValue(double value) { sliderCell_->setAltIncrementValue(value); }
  long numberOfTickMarks() const { return sliderCell_->numberOfTickMarks(); }
  void setNumberOfTickMarks(long count) { sliderCell_->setNumberOfTickMarks(count); }
  NSTickMarkPosition tickMarkPosition() const { return sliderCell_->tickMarkPosition(); }
  void setTickMarkPosition(NSTickMarkPosition position) { sliderCell_->setTickMarkPosition(position); }
  bool allowsTickMarkValuesOnly() const { return sliderCell_->allowsTickMarkValuesOnly(); }
  void setAllowsTickMarkValuesOnly(bool only) { sliderCell_->setAllowsTickMarkValuesOnly(only); }
  bool isVertical() const { return sliderCell_->isVertical(); }
  void setVertical(bool vertical);
  std::shared_ptr<NSColor> trackFillColor() const { return sliderCell_->trackFillColor(); }
  void setTrackFillColor(std::shared_ptr<NSColor> color) { sliderCell_->setTrackFillColor(std::move(color)); }
  CGFloat knobThickness() const { return sliderCell_->knobThickness(); }
  double tickMarkValue(long at) const { return sliderCell_->tickMarkValue(at); }
  double closestTickMarkValue(double to) const { return sliderCell_->closestTickMarkValue(to); }

  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  bool acceptsFirstResponder() const override;
  bool takesFocusOnClick() const override { return false; }
  NSSize intrinsicContentSize() const override;

  NSAccessibilityRole accessibilityRole() const override;
  std::any accessibilityValue() const override;
  std::any accessibilityMinValue() const override { return minValue(); }
  std::any accessibilityMaxValue() const override { return maxValue(); }
  void setAccessibilityValue(std::any value) override;

private:
  void track(const NSEvent& event, bool press);

  std::shared_ptr<NSSliderCell> sliderCell_;
  // Where the knob was grabbed (along the bar) and the value it had then.
  bool grabbed_ = false;
  CGFloat grabAlong_ = 0;
  double grabValue_ = 0;
  bool tracking_ = false;
};
