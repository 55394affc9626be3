#pragma once

#include "platform/appkit/controls/NSSlider.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/Published.h"

#include <functional>
#include <memory>
#include <string>

class NSStoryboard;
class NSTrackingArea;
class Popovers;
class SliderTooltipViewController;

// A slider for a value picked on a continuous track: every action pulls the value back
// into the permitted range, right to left the value is mirrored, and a bubble beside
// the knob tells the value. It publishes the value while dragging and at the end of a
// drag or key change, and tells the end apart (didEndDragging); it never rounds. Used
// for the reading speed and the reflowable text size. Main thread.
class ReadAloudSlider : public NSSlider {
public:
  static constexpr double enableDelay = 2.0;
  static constexpr double tooltipDuration = 1.0;
  static constexpr double refocusDelay = 1.0;
  static constexpr CGFloat startMinWidth = 100;
  static constexpr std::uint16_t escapeKeyCode = 53;

  explicit ReadAloudSlider(NSRect frame = {});
  explicit ReadAloudSlider(const NSCoder& coder);
  ~ReadAloudSlider() override;

  virtual void setUpCellAndTooltip();
  virtual void publishScrubberValue();
  virtual void addMouseTracking();
  virtual bool isMouseOverKnob(const NSEvent& event) const;
  virtual NSPoint knobCenterPoint() const;
  virtual void showTooltip();
  virtual void hideTooltip();
  virtual void updateTooltipText();
  virtual void configure(const std::string& accessibilityLabel, std::function<std::string(double)> valueToTooltipMethod,
                         double value, double minValue, double maxValue, double clampMinValue, double clampMaxValue,
                         double frameOffset);
  // The slider's action, as its owner's action method hands it on.
  virtual void handleSliderEvent();
  // Shows a value set by the model; publishes nothing.
  virtual void setSliderValue(double value);
  virtual void showTooltipBriefly();

  void mouseMoved(const NSEvent& event) override;
  void mouseExited(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;

  // The displayed position of a logical value, and back (the same mirror).
  double displayedPosition(double value) const;

  Published<float> scrubberValue{1.0F};
  PassthroughSubject<void> didEndDragging;

  const std::string& readingSpeedTooltip() const { return readingSpeedTooltip_; }
  double clampMinValue() const { return clampMinValue_; }
  double clampMaxValue() const { return clampMaxValue_; }
  double clampTotal() const { return clampTotal_; }
  double frameOffset() const { return frameOffset_; }
  CGFloat currentMinWidth() const { return currentMinWidth_; }
  const std::shared_ptr<Popovers>& currentPopup() const { return currentPopup_; }
  const std::shared_ptr<NSTrackingArea>& trackingArea() const { return trackingArea_; }
  const std::shared_ptr<SliderTooltipViewController>& tooltipVC();

private:
  void registerActions();
  void refocus();
  std::weak_ptr<ReadAloudSlider> weakSelf();

  std::string readingSpeedTooltip_;
  std::shared_ptr<NSTrackingArea> trackingArea_;
  CGFloat currentMinWidth_ = startMinWidth;
  std::shared_ptr<Popovers> currentPopup_;
  NSPoint knobCenter_{0, 0};
  std::shared_ptr<NSStoryboard> bookStoryboard_;
  std::function<std::string(double)> valueToTooltipMethod_;
  double clampMinValue_ = 0.5;
  double clampMaxValue_ = 4.0;
  double clampTotal_ = 4.5;
  double frameOffset_ = 0;
  bool haveKeyDown_ = false;
  std::shared_ptr<SliderTooltipViewController> tooltipVC_;
};
