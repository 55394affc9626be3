#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/ReadingSpeedSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/SliderTooltipViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/Popovers.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr const char* hideTooltipSelector = "hideTooltip";

} // namespace

ReadAloudSlider::ReadAloudSlider(NSRect frame) : NSSlider(frame) { registerActions(); }

ReadAloudSlider::ReadAloudSlider(const NSCoder& coder) : NSSlider(coder) { registerActions(); }

ReadAloudSlider::~ReadAloudSlider() { NSObject::cancelPreviousPerformRequests(this); }

void ReadAloudSlider::registerActions()
{
  setCell(std::make_shared<ReadingSpeedSliderCell>());
  setContinuous(true);
  addAction(hideTooltipSelector, [this](const std::any&) { hideTooltip(); });
}

std::weak_ptr<ReadAloudSlider> ReadAloudSlider::weakSelf()
{
  return std::static_pointer_cast<ReadAloudSlider>(shared_from_this());
}

double ReadAloudSlider::displayedPosition(double value) const
{
  return applicationIsRightToLeft() ? clampTotal_ - value : value;
}

const std::shared_ptr<SliderTooltipViewController>& ReadAloudSlider::tooltipVC()
{
  if (!tooltipVC_) {
    if (!bookStoryboard_)
      bookStoryboard_ = std::make_shared<NSStoryboard>("Book");
    tooltipVC_ = instantiateControllerOrFail<SliderTooltipViewController>(*bookStoryboard_);
    tooltipVC_->loadViewIfNeeded();
  }
  return tooltipVC_;
}

void ReadAloudSlider::configure(const std::string& accessibilityLabel,
                                std::function<std::string(double)> valueToTooltipMethod, double value,
                                double minValue, double maxValue, double clampMinValue, double clampMaxValue,
                                double frameOffset)
{
  assertMainThread("ReadAloudSlider.configure");
  valueToTooltipMethod_ = std::move(valueToTooltipMethod);
  setAccessibilityLabel(accessibilityLabel);
  setMinValue(minValue);
  setMaxValue(maxValue);
  clampMinValue_ = clampMinValue;
  clampMaxValue_ = clampMaxValue;
  clampTotal_ = clampMinValue + clampMaxValue;
  frameOffset_ = frameOffset;
  setSliderValue(value);
  setTickMarkPosition(NSTickMarkPosition::below);
  setUpCellAndTooltip();
  if (!isEnabled())
    return;
  setEnabled(false);
  addMouseTracking();
  DispatchQueue::main().asyncAfter(enableDelay, [weak = weakSelf()] {
    if (auto self = weak.lock())
      self->setEnabled(true);
  });
}

void ReadAloudSlider::setUpCellAndTooltip()
{
  if (auto cell = std::dynamic_pointer_cast<ReadingSpeedSliderCell>(sliderCell()))
    cell->setColors(paletteThemeColor4A(), paletteSliderEmpty(), paletteThemeColor9A());
  currentMinWidth_ = startMinWidth;
  currentPopup_ = std::make_shared<Popovers>(PopoversStyle::appDefined, tooltipVC(), std::string(),
                                             std::static_pointer_cast<NSView>(shared_from_this()), NSRectEdge::minY);
}

void ReadAloudSlider::addMouseTracking() { trackingArea_ = SliderTooltipViewController::trackPointer(*this); }

void ReadAloudSlider::handleSliderEvent()
{
  assertMainThread("ReadAloudSlider.handleSliderEvent");
  if (doubleValue() < clampMinValue_)
    setDoubleValue(clampMinValue_);
  else if (doubleValue() > clampMaxValue_)
    setDoubleValue(clampMaxValue_);
  const auto* event = NSApp->currentEvent();
  if (!event) {
    publishScrubberValue();
    if (NSWorkspace::shared().isVoiceOverEnabled())
      DispatchQueue::main().asyncAfter(refocusDelay, [weak = weakSelf()] {
        if (auto self = weak.lock())
          self->refocus();
      });
    return;
  }
  updateTooltipText();
  showTooltip();
  switch (event->type()) {
  case NSEventType::leftMouseDragged:
    publishScrubberValue();
    break;
  case NSEventType::leftMouseUp:
  case NSEventType::keyDown:
    publishScrubberValue();
    didEndDragging.send();
    break;
  default:
    break;
  }
  refocus();
}

void ReadAloudSlider::refocus()
{
  const auto window = this->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(std::static_pointer_cast<NSResponder>(shared_from_this()));
}

void ReadAloudSlider::publishScrubberValue() { scrubberValue = float(displayedPosition(doubleValue())); }

void ReadAloudSlider::setSliderValue(double value)
{
  setDoubleValue(displayedPosition(value));
  updateTooltipText();
  showTooltipBriefly();
}

void ReadAloudSlider::updateTooltipText()
{
  readingSpeedTooltip_ = valueToTooltipMethod_ ? valueToTooltipMethod_(doubleValue()) : std::string();
}

NSPoint ReadAloudSlider::knobCenterPoint() const
{
  if (!std::dynamic_pointer_cast<ReadingSpeedSliderCell>(sliderCell()))
    return {0, 0};
  const auto knob = sliderCell()->knobRect(false);
  return {knob.origin.x + knob.size.width / 2, knob.origin.y + knob.size.height / 2};
}

void ReadAloudSlider::showTooltip()
{
  if (readingSpeedTooltip_.empty())
    return;
  const auto width = tooltipVC()->showText(readingSpeedTooltip_, currentMinWidth_);
  if (width > currentMinWidth_)
    currentMinWidth_ = width;
  knobCenter_ = knobCenterPoint();
  if (!currentPopup_ || !window())
    return;
  const NSRect anchor{knobCenter_.x - 9, -8, 21, 21};
  SliderTooltipViewController::showBubble(*currentPopup_, anchor);
}

void ReadAloudSlider::hideTooltip()
{
  SliderTooltipViewController::hideBubble(currentPopup_.get());
  currentMinWidth_ = startMinWidth;
}

void ReadAloudSlider::showTooltipBriefly()
{
  NSObject::cancelPreviousPerformRequests(this, hideTooltipSelector);
  showTooltip();
  NSObject::perform(shared_from_this(), hideTooltipSelector, tooltipDuration);
}

bool ReadAloudSlider::isMouseOverKnob(const NSEvent& event) const
{
  if (!std::dynamic_pointer_cast<ReadingSpeedSliderCell>(sliderCell()))
    return false;
  const auto x = event.locationInWindow().x - frame().minX();
  const auto knob = sliderCell()->knobRect(false);
  return knob.minX() + frameOffset_ <= x && x <= knob.maxX() + frameOffset_;
}

void ReadAloudSlider::mouseMoved(const NSEvent& event)
{
  if (isMouseOverKnob(event))
    showTooltip();
  else
    hideTooltip();
}

void ReadAloudSlider::mouseExited(const NSEvent&) { hideTooltip(); }

void ReadAloudSlider::keyDown(const NSEvent& event)
{
  haveKeyDown_ = event.keyCode() == escapeKeyCode;
  if (haveKeyDown_)
    return;
  NSSlider::keyDown(event);
}

void ReadAloudSlider::keyUp(const NSEvent& event)
{
  if (!haveKeyDown_) {
    NSSlider::keyUp(event);
    return;
  }
  haveKeyDown_ = false;
  if (event.keyCode() != escapeKeyCode) {
    NSSlider::keyUp(event);
    return;
  }
  if (currentPopup_ && currentPopup_->popover() && currentPopup_->popover()->isShown())
    hideTooltip();
  else if (const auto window = this->window())
    window->close();
}
