// The value slider with its bubble: the permitted range, the right-to-left mirror, what
// it publishes for drags, clicks and keys, and Escape.
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/AnyCancellable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum KeyCode : std::uint16_t { rightArrow = 124, escape = 53 };

struct Slider {
  // `speed` false: the text-size configuration.
  explicit Slider(bool speed = true, bool configure = true)
  {
    registerReaderScenes();
    window = make<NSWindow>(NSRect{0, 0, 400, 100});
    slider = make<ReadAloudSlider>(NSRect{20, 30, 300, 30});
    // The owner's action method hands the action to the slider, as the screens do.
    owner = std::make_shared<NSObject>();
    owner->addAction("sliderChanged:", [this](const std::any&) { slider->handleSliderEvent(); });
    slider->setTarget(owner);
    slider->setAction(std::string("sliderChanged:"));
    window->contentView()->addSubview(slider);
    window->makeKeyAndOrderFront({});
    if (configure) {
      const auto text = [](double value) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        return std::string(buffer);
      };
      if (speed)
        slider->configure("speech_rate_slider_label", text, 1.0, 0.4, 4.15, 0.5, 4.0, 0);
      else
        slider->configure("Text Size", text, 4, 0.81, 11.4, 1, 11, 25);
      VirtualScheduler::current().advance(ReadAloudSlider::enableDelay);
    }
    published = slider->scrubberValue.publisher().sink([this](float value) { values.push_back(value); });
    ended = slider->didEndDragging.sink([this] { ++ends; });
    values.clear();
  }
  ~Slider() { window->orderOut({}); }

  NSPoint at(double value) const
  {
    const auto bounds = slider->bounds();
    const double fraction = (value - slider->minValue()) / (slider->maxValue() - slider->minValue());
    return slider->convertTo(NSPoint{bounds.origin.x + bounds.size.width * fraction, bounds.size.height / 2}, nullptr);
  }
  void mouse(NSEventType type, double value)
  {
    detail::dispatchEvent(*window, NSEvent::mouseEvent(type, at(value), {}, 0, window, 1));
  }
  void key(NSEventType type, std::uint16_t code)
  {
    detail::dispatchEvent(*window, NSEvent::keyEvent(type, {}, 0, window, "", "", false, code));
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSObject> owner;
  std::shared_ptr<ReadAloudSlider> slider;
  std::vector<float> values;
  int ends = 0;
  AnyCancellable published;
  AnyCancellable ended;
};

TEST(ReadAloudSlider, ConfiguringSetsRangeClampsAndValueAndDisablesTheSliderForTwoSeconds)
{
  Slider fixture(true, false);
  auto& slider = *fixture.slider;
  slider.configure("speech_rate_slider_label", nullptr, 0.45, 0.4, 4.15, 0.5, 4.0, 0);
  EXPECT_EQ(slider.accessibilityLabel(), "speech_rate_slider_label");
  EXPECT_EQ(slider.minValue(), 0.4);
  EXPECT_EQ(slider.maxValue(), 4.15);
  EXPECT_EQ(slider.clampTotal(), 4.5);
  EXPECT_DOUBLE_EQ(slider.doubleValue(), 0.45) << "a model value is shown as it is";
  EXPECT_TRUE(fixture.values.empty()) << "setting a value publishes nothing";
  EXPECT_FALSE(slider.isEnabled());
  VirtualScheduler::current().advance(1.9);
  EXPECT_FALSE(slider.isEnabled());
  VirtualScheduler::current().advance(0.2);
  EXPECT_TRUE(slider.isEnabled());
  EXPECT_TRUE(slider.trackingArea());
  EXPECT_TRUE(slider.readingSpeedTooltip().empty()) << "no bubble function, no bubble";
}

TEST(ReadAloudSlider, ADragPublishesEachStepWithinTheRangeAndTheMouseUpEndsIt)
{
  Slider fixture;
  fixture.mouse(NSEventType::leftMouseDown, 1.0);
  EXPECT_TRUE(fixture.values.empty()) << "a mouse-down publishes nothing";
  fixture.mouse(NSEventType::leftMouseDragged, 2.0);
  fixture.mouse(NSEventType::leftMouseDragged, 4.1);
  EXPECT_EQ(fixture.ends, 0);
  fixture.mouse(NSEventType::leftMouseUp, 0.45);
  ASSERT_EQ(fixture.values.size(), 3u);
  EXPECT_NEAR(fixture.values[0], 2.0, 0.05);
  EXPECT_FLOAT_EQ(fixture.values[1], 4.0F) << "pulled back to the highest permitted value";
  EXPECT_FLOAT_EQ(fixture.values[2], 0.5F) << "and to the lowest";
  EXPECT_EQ(fixture.ends, 1);
  EXPECT_EQ(fixture.slider->readingSpeedTooltip(), "0.50");
}

TEST(ReadAloudSlider, EachArrowKeyPublishesAndEndsOnce)
{
  Slider fixture;
  fixture.window->makeFirstResponder(fixture.slider);
  fixture.key(NSEventType::keyDown, rightArrow);
  fixture.key(NSEventType::keyDown, rightArrow);
  EXPECT_EQ(fixture.values.size(), 2u);
  EXPECT_EQ(fixture.ends, 2);
  EXPECT_GT(fixture.values[1], fixture.values[0]);
}

TEST(ReadAloudSlider, RightToLeftTheValueIsMirroredAroundTheSumOfTheClamps)
{
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  {
    Slider speed;
    speed.slider->setSliderValue(1.0);
    EXPECT_DOUBLE_EQ(speed.slider->doubleValue(), 3.5);
    speed.mouse(NSEventType::leftMouseDown, 3.5);
    speed.mouse(NSEventType::leftMouseUp, 3.5);
    ASSERT_FALSE(speed.values.empty());
    EXPECT_NEAR(speed.values.back(), 1.0, 0.05);
  }
  {
    Slider textSize(false);
    textSize.slider->setSliderValue(2);
    EXPECT_DOUBLE_EQ(textSize.slider->doubleValue(), 10);
  }
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
}

TEST(ReadAloudSlider, EscapeHidesTheBubbleFirstAndThenClosesTheWindow)
{
  Slider fixture;
  fixture.window->makeFirstResponder(fixture.slider);
  fixture.slider->setSliderValue(2.0);
  const auto popover = fixture.slider->currentPopup()->popover();
  ASSERT_TRUE(popover && popover->isShown()) << "a model value shows the bubble";
  fixture.key(NSEventType::keyDown, escape);
  fixture.key(NSEventType::keyUp, escape);
  EXPECT_FALSE(popover->isShown());
  EXPECT_TRUE(fixture.window->isVisible());
  fixture.key(NSEventType::keyDown, escape);
  fixture.key(NSEventType::keyUp, escape);
  EXPECT_FALSE(fixture.window->isVisible());
}

TEST(ReadAloudSlider, AModelValueShowsTheBubbleForOneSecond)
{
  Slider fixture;
  fixture.slider->setSliderValue(3.0);
  const auto popover = fixture.slider->currentPopup()->popover();
  ASSERT_TRUE(popover);
  EXPECT_TRUE(popover->isShown());
  VirtualScheduler::current().advance(0.9);
  EXPECT_TRUE(popover->isShown());
  VirtualScheduler::current().advance(0.2);
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(fixture.slider->currentMinWidth(), ReadAloudSlider::startMinWidth);
}

} // namespace
