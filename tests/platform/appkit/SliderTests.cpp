#include "KitTestSupport.h"

#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace slider_tests {

namespace {

// Records each action with the slider's value and the type of the current event.
class Target : public NSObject {
public:
  Target()
  {
    addAction("moved:", [this](const std::any&) {
      const NSEvent* event = NSEvent::currentEvent();
      sent.push_back({slider->doubleValue(), event ? std::optional(event->type()) : std::nullopt});
    });
  }
  struct Sent {
    double value;
    std::optional<NSEventType> event;
  };
  NSSlider* slider = nullptr;
  std::vector<Sent> sent;
};

// A 208-point slider from 0 to 100: the knob (20 points) travels 188 points, so the
// value at x is (x - 10) / 188 * 100.
struct SliderFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    slider = make<NSSlider>(NSRect{20, 20, 208, 24});
    slider->setMaxValue(100);
    target = make<Target>();
    target->slider = slider.get();
    slider->setTarget(target);
    slider->setAction("moved:");
    window->contentView()->addSubview(slider);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSSlider> slider;
  std::shared_ptr<Target> target;
};

TEST_F(SliderFixture, AContinuousSliderSendsAtThePressEachDragAndTheReleaseWithTheirEvents)
{
  slider->setContinuous(true);
  TestEvents::drag(*slider, {57, 12}, {151, 12}, 2);
  ASSERT_EQ(target->sent.size(), 4u);
  EXPECT_DOUBLE_EQ(target->sent[0].value, 25);
  EXPECT_EQ(target->sent[0].event, NSEventType::leftMouseDown);
  EXPECT_EQ(target->sent[1].event, NSEventType::leftMouseDragged);
  EXPECT_DOUBLE_EQ(target->sent[2].value, 75);
  EXPECT_EQ(target->sent[3].event, NSEventType::leftMouseUp);
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 75);
}

TEST_F(SliderFixture, ANonContinuousSliderSendsOnlyAtTheRelease)
{
  TestEvents::drag(*slider, {57, 12}, {500, 12}, 3); // dragged past the end: clamped
  ASSERT_EQ(target->sent.size(), 1u);
  EXPECT_DOUBLE_EQ(target->sent[0].value, 100);
  EXPECT_EQ(target->sent[0].event, NSEventType::leftMouseUp);
}

TEST_F(SliderFixture, PressingOnTheKnobGrabsItWhereItWasPressed)
{
  slider->setDoubleValue(50); // knob from 94 to 114
  TestEvents::drag(*slider, {110, 12}, {120, 12}, 1);
  // Moved by the 10 points dragged, not to the pointer.
  EXPECT_NEAR(slider->doubleValue(), 50 + 10.0 / 188 * 100, 1e-9);
}

TEST_F(SliderFixture, ADisabledSliderIgnoresTheMouse)
{
  slider->setEnabled(false);
  TestEvents::click(*slider, {150, 12});
  EXPECT_TRUE(target->sent.empty());
  EXPECT_EQ(slider->doubleValue(), 0);
}

TEST_F(SliderFixture, ArrowKeysStepByATickOrATwentiethOfTheRangeAndStopAtTheEnds)
{
  struct Case {
    long ticks;
    double start;
    std::uint16_t key;
    double expected;
  };
  const Case cases[] = {
      {0, 50, NSKeyCode::rightArrow, 55},
      {0, 50, NSKeyCode::downArrow, 45},
      {5, 50, NSKeyCode::upArrow, 75},
      {5, 50, NSKeyCode::leftArrow, 25},
      {0, 98, NSKeyCode::rightArrow, 100},
      {11, 0, NSKeyCode::leftArrow, 0},
  };
  ASSERT_TRUE(window->makeFirstResponder(slider));
  for (const auto& c : cases) {
    slider->setNumberOfTickMarks(c.ticks);
    slider->setDoubleValue(c.start);
    target->sent.clear();
    TestEvents::pressKey(*window, c.key);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), c.expected) << c.ticks << " ticks from " << c.start;
    ASSERT_EQ(target->sent.size(), 1u);
    EXPECT_EQ(target->sent[0].event, NSEventType::keyDown);
  }
}

TEST_F(SliderFixture, TickMarksGiveValuesAndSnapWhenOnlyTheyAreAllowed)
{
  slider->setNumberOfTickMarks(5);
  EXPECT_EQ(slider->tickMarkValue(0), 0);
  EXPECT_EQ(slider->tickMarkValue(3), 75);
  EXPECT_EQ(slider->closestTickMarkValue(37), 25);
  EXPECT_EQ(slider->closestTickMarkValue(38), 50);
  slider->setDoubleValue(62);
  slider->setAllowsTickMarkValuesOnly(true);
  EXPECT_EQ(slider->doubleValue(), 50);
  TestEvents::click(*slider, {95, 12}); // 45.2 before snapping
  EXPECT_EQ(slider->doubleValue(), 50);
  // Tick marks sit under the knob's centre at their values.
  auto cell = slider->sliderCell();
  EXPECT_EQ(cell->rectOfTickMark(0).midX(), 10);
  EXPECT_EQ(cell->rectOfTickMark(4).midX(), 198);
}

TEST_F(SliderFixture, OptionDraggingMovesInStepsOfTheAlternateIncrement)
{
  slider->setAltIncrementValue(10);
  const auto option = NSEventModifierFlags::option;
  auto send = [&](NSEventType type, CGFloat x, NSEventModifierFlags flags) {
    window->sendEvent(NSEvent::mouseEvent(type, slider->convertTo(NSPoint{x, 12}, nullptr), flags, 0, window, 1));
  };
  send(NSEventType::leftMouseDown, 57, option); // 25 before stepping
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 30);
  send(NSEventType::leftMouseDragged, 104, {}); // without Option: the value as it falls
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 50);
  send(NSEventType::leftMouseUp, 87, option); // 40.96
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 40);
}

TEST_F(SliderFixture, TheValueStaysInTheRange)
{
  slider->setDoubleValue(150);
  EXPECT_EQ(slider->doubleValue(), 100);
  slider->setIntValue(-3);
  EXPECT_EQ(slider->doubleValue(), 0);
  slider->setDoubleValue(80);
  slider->setMaxValue(60);
  EXPECT_EQ(slider->doubleValue(), 60);
}

// 15.107's cell: its own knob thickness and knob rectangle, read by tracking and drawing.
class PillCell : public NSSliderCell {
public:
  CGFloat knobThickness() const override { return 8; }
  NSRect knobRect(bool) const override
  {
    const CGFloat w = barRect(false).width();
    return {w * (doubleValue() - minValue()) / (maxValue() - minValue()), 6, 8, 24};
  }
};

TEST_F(SliderFixture, AReplacementCellKeepsTheRangeAndValueAndItsKnobRectangleIsUsed)
{
  slider->setDoubleValue(40);
  auto pill = std::make_shared<PillCell>();
  slider->setCell(pill);
  EXPECT_EQ(slider->sliderCell(), pill);
  EXPECT_EQ(slider->maxValue(), 100);
  EXPECT_EQ(slider->doubleValue(), 40);
  EXPECT_NEAR(pill->knobRect(true).minX(), 81.6, 1e-9);
  // Tracking goes by the cell's knob: pressing on it grabs it without moving it.
  TestEvents::mouseDown(*slider, {84, 12});
  EXPECT_EQ(slider->doubleValue(), 40);
  TestEvents::drag(*slider, {84, 12}, {94, 12}, 1); // 10 of the 200 points the knob travels
  EXPECT_NEAR(slider->doubleValue(), 45, 1e-9);
  // A cell of another kind is refused.
  slider->setCell(std::make_shared<NSActionCell>());
  EXPECT_EQ(slider->sliderCell(), pill);
}

TEST_F(SliderFixture, KnobAndBarRectanglesForBothFlips)
{
  auto cell = slider->sliderCell();
  slider->setDoubleValue(100);
  EXPECT_EQ(cell->knobRect(false), (NSRect{188, 2, 20, 20}));
  EXPECT_EQ(cell->barRect(false), (NSRect{2, 10, 204, 4}));
  slider->setNumberOfTickMarks(3); // ticks below: the track moves up 8 points
  EXPECT_EQ(cell->knobRect(false), (NSRect{188, 8, 20, 16}));
  EXPECT_EQ(cell->knobRect(true), (NSRect{188, 0, 20, 16}));
  EXPECT_DOUBLE_EQ(cell->value({198, 0}, false), 100);
  EXPECT_DOUBLE_EQ(cell->value({10, 0}, true), 0);

  auto vertical = make<NSSlider>(NSRect{0, 0, 24, 208});
  vertical->setVertical(true);
  vertical->setMaxValue(10);
  vertical->setDoubleValue(10);
  // Unflipped the maximum is at the top.
  EXPECT_EQ(vertical->sliderCell()->knobRect(false), (NSRect{2, 188, 20, 20}));
  EXPECT_EQ(vertical->sliderCell()->knobRect(true), (NSRect{2, 0, 20, 20}));
  EXPECT_DOUBLE_EQ(vertical->sliderCell()->value({12, 10}, false), 0);
}

TEST_F(SliderFixture, AccessibilityShowsTheValueAndSettingItSendsTheActionWithoutAnEvent)
{
  slider->setDoubleValue(30);
  EXPECT_EQ(slider->accessibilityRole(), NSAccessibilitySliderRole);
  EXPECT_EQ(std::any_cast<double>(slider->accessibilityValue()), 30);
  slider->setAccessibilityValue(std::any(70.0));
  EXPECT_EQ(slider->doubleValue(), 70);
  ASSERT_EQ(target->sent.size(), 1u);
  EXPECT_EQ(target->sent[0].event, std::nullopt);
  slider->setAccessibilityValue(std::any(std::string("high"))); // not a number: ignored
  EXPECT_EQ(target->sent.size(), 1u);
}

TEST_F(SliderFixture, TheBarIsFilledUpToTheKnobInTheTrackFillColour)
{
  slider->setNumberOfTickMarks(5);
  const auto plain = FrameCapture::of(*window->contentView());
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(plain.savePNG((dir / "slider.png").c_str()));

  slider->setTrackFillColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  slider->setDoubleValue(50);
  const auto capture = FrameCapture::of(*slider);
  const CGColor red{1, 0, 0, 1};
  EXPECT_EQ(capture.pixel(40, 8), red); // the bar sits above the tick marks
  EXPECT_NE(capture.pixel(180, 8), red);
  EXPECT_NE(capture.pixel(40, 3), red); // above the bar
}

} // namespace

}  // namespace slider_tests
