#include "KitTestSupport.h"

#include "platform/appkit/controls/NSStepper.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace stepper_tests {

namespace {

class Target : public NSObject {
public:
  Target()
  {
    addAction("stepped:", [this](const std::any&) { values.push_back(stepper->doubleValue()); });
  }
  NSStepper* stepper = nullptr;
  std::vector<double> values;
};

// A stepper 15 by 22 points: the upper half is y >= 11 (unflipped).
struct StepperFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    stepper = make<NSStepper>(NSRect{20, 20, 15, 22});
    target = make<Target>();
    target->stepper = stepper.get();
    stepper->setTarget(target);
    stepper->setAction("stepped:");
    window->contentView()->addSubview(stepper);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSStepper> stepper;
  std::shared_ptr<Target> target;
  const NSPoint up{7, 17};
  const NSPoint down{7, 5};
};

TEST_F(StepperFixture, EachClickStepsAndSendsTheAction)
{
  stepper->setAutorepeat(false);
  stepper->setMinValue(-1);
  stepper->setMaxValue(1);
  stepper->setValueWraps(false);
  // 32.102 reads the value and puts it back to 0: only the direction counts.
  target->values.clear();
  TestEvents::click(*stepper, up);
  EXPECT_EQ(target->values, (std::vector<double>{1}));
  stepper->setDoubleValue(0);
  TestEvents::resetClickCounter();
  TestEvents::click(*stepper, down);
  EXPECT_EQ(target->values, (std::vector<double>{1, -1}));
  EXPECT_EQ(stepper->integerValue(), -1);
}

TEST_F(StepperFixture, PastAnEndTheValueWrapsOrStays)
{
  struct Case {
    bool wraps;
    double start;
    bool upwards;
    double expected;
  };
  const Case cases[] = {
      {true, 10, true, 0}, {true, 0, false, 10}, {false, 10, true, 10}, {false, 0, false, 0}, {true, 4, true, 6.5},
  };
  stepper->setAutorepeat(false);
  stepper->setMaxValue(10);
  stepper->setIncrement(2.5);
  for (const auto& c : cases) {
    stepper->setValueWraps(c.wraps);
    stepper->setDoubleValue(c.start);
    TestEvents::resetClickCounter();
    TestEvents::click(*stepper, c.upwards ? up : down);
    EXPECT_EQ(stepper->doubleValue(), c.expected) << c.wraps << " " << c.start << " " << c.upwards;
  }
}

TEST_F(StepperFixture, HoldingTheArrowRepeatsWhileThePressStaysOnIt)
{
  auto& clock = VirtualScheduler::current();
  stepper->setMaxValue(100);
  TestEvents::mouseDown(*stepper, up);
  EXPECT_EQ(target->values.size(), 1u);
  clock.advance(0.4);
  EXPECT_EQ(target->values.size(), 1u);
  clock.advance(0.1); // 0.5 s: the first repeat
  EXPECT_EQ(target->values.size(), 2u);
  clock.advance(0.3); // then every 0.1 s
  EXPECT_EQ(target->values.size(), 5u);
  // Off the arrow the repeat pauses; back on it resumes.
  window->sendEvent(NSEvent::mouseEvent(NSEventType::leftMouseDragged, stepper->convertTo(down, nullptr), {}, 0,
                                        window, 1));
  clock.advance(0.3);
  EXPECT_EQ(target->values.size(), 5u);
  window->sendEvent(NSEvent::mouseEvent(NSEventType::leftMouseDragged, stepper->convertTo(up, nullptr), {}, 0,
                                        window, 1));
  clock.advance(0.1);
  EXPECT_EQ(target->values.size(), 6u);
  TestEvents::mouseUp(*stepper, up);
  clock.advance(1);
  EXPECT_EQ(target->values.size(), 6u);
  EXPECT_EQ(stepper->doubleValue(), 6);

  stepper->setAutorepeat(false);
  TestEvents::mouseDown(*stepper, down);
  clock.advance(1);
  TestEvents::mouseUp(*stepper, down);
  EXPECT_EQ(stepper->doubleValue(), 5);
}

TEST_F(StepperFixture, ArrowKeysStepTheFocusedStepperAndADisabledOneDoesNothing)
{
  ASSERT_TRUE(window->makeFirstResponder(stepper));
  TestEvents::pressKey(*window, NSKeyCode::upArrow);
  TestEvents::pressKey(*window, NSKeyCode::upArrow);
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  EXPECT_EQ(target->values, (std::vector<double>{1, 2, 1}));
  stepper->setEnabled(false);
  TestEvents::click(*stepper, up);
  EXPECT_EQ(stepper->doubleValue(), 1);
  EXPECT_EQ(stepper->accessibilityRole(), NSAccessibilityIncrementorRole);
  EXPECT_EQ(std::any_cast<double>(stepper->accessibilityValue()), 1);
}

TEST_F(StepperFixture, ThePressedHalfIsDrawnPressed)
{
  const auto rest = FrameCapture::of(*stepper);
  TestEvents::mouseDown(*stepper, up);
  const auto pressed = FrameCapture::of(*stepper);
  TestEvents::mouseUp(*stepper, up);
  // Top on screen is the upper half.
  EXPECT_NE(rest.pixel(3, 3), pressed.pixel(3, 3));
  EXPECT_EQ(rest.pixel(3, 18), pressed.pixel(3, 18));
}

} // namespace

}  // namespace stepper_tests
