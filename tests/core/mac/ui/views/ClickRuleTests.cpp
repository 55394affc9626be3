// The click rule that the base view, the image views, the text fields and the slider
// end bars share: a single click presses one double-click interval after its release,
// a double click at once, and a release outside the frame not at all.
#include "ui/KitWindow.h"

#include "core/mac/ui/boxes/SliderLeadingTrailingBoxes.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const NSRect frame{20, 20, 80, 30};

struct Control {
  const char* what;
  // Places the control in the window and counts its presses.
  std::function<std::shared_ptr<NSView>(KitWindow&, int& presses)> make;
};

template <class View>
Control control(const char* what)
{
  return {what, [](KitWindow& kit, int& presses) {
            auto view = kit.add(::make<View>(frame));
            view->pressed().subscribe([&presses] { ++presses; });
            return std::static_pointer_cast<NSView>(view);
          }};
}

const Control controls[] = {
    control<BasicView>("base view"),
    control<BasicImageView>("image view"),
    control<BasicTextField>("text field"),
    control<SliderLeadingTrailingBoxes>("slider end bar"),
};

class ClickRule : public testing::Test {
protected:
  void SetUp() override
  {
    NSPlatformSettings::shared().setDoubleClickInterval(0.5);
    TestEvents::resetClickCounter();
  }
};

TEST_F(ClickRule, ASingleClickPressesOneDoubleClickIntervalAfterItsRelease)
{
  for (const auto& c : controls) {
    KitWindow kit;
    int presses = 0;
    auto view = c.make(kit, presses);
    TestEvents::click(*view, {40, 15});
    advanceClock(0.49);
    EXPECT_EQ(presses, 0) << c.what;
    advanceClock(0.02);
    EXPECT_EQ(presses, 1) << c.what;
    advanceClock(5);
    EXPECT_EQ(presses, 1) << c.what;
  }
}

TEST_F(ClickRule, ADoubleClickPressesOnceAtTheSecondReleaseAndATripleClickNoMore)
{
  for (const auto& c : controls) {
    KitWindow kit;
    int presses = 0;
    auto view = c.make(kit, presses);
    EXPECT_EQ(TestEvents::click(*view, {40, 15}), 1);
    advanceClock(0.2);
    EXPECT_EQ(TestEvents::click(*view, {40, 15}), 2);
    EXPECT_EQ(presses, 1) << c.what << ": at once";
    advanceClock(0.1);
    EXPECT_EQ(TestEvents::click(*view, {40, 15}), 3);
    advanceClock(2);
    EXPECT_EQ(presses, 1) << c.what << ": the first click's delayed press was cancelled";
    TestEvents::resetClickCounter();
  }
}

TEST_F(ClickRule, TwoClicksFurtherApartThanTheIntervalPressTwice)
{
  for (const auto& c : controls) {
    KitWindow kit;
    int presses = 0;
    auto view = c.make(kit, presses);
    TestEvents::click(*view, {40, 15});
    advanceClock(0.6);
    TestEvents::click(*view, {40, 15});
    EXPECT_EQ(presses, 1) << c.what;
    advanceClock(0.5);
    EXPECT_EQ(presses, 2) << c.what;
  }
}

TEST_F(ClickRule, OnlyAReleaseInsideTheFrameCountsItsFarEdgesIncluded)
{
  struct Release {
    NSPoint at;
    int presses;
  };
  const Release releases[] = {{{80, 15}, 1}, {{40, 30}, 1}, {{0, 0}, 1}, {{81, 15}, 0}, {{40, -1}, 0}};
  for (const auto& c : controls)
    for (const auto& release : releases) {
      KitWindow kit;
      int presses = 0;
      auto view = c.make(kit, presses);
      TestEvents::mouseDown(*view, {40, 15}, 1);
      TestEvents::mouseUp(*view, release.at, 1);
      advanceClock(1);
      EXPECT_EQ(presses, release.presses) << c.what << " released at " << release.at.x << ", " << release.at.y;
    }
}

} // namespace
