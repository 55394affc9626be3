#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/NavBarScenes.h"
#include "core/mac/controllers/Reader/NavBar/ReadingSpeedSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/SliderTooltipViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "core/mac/app/InstantiateControllerOrFail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string rect(NSRect r)
{
  return std::to_string(int(r.origin.x)) + "," + std::to_string(int(r.origin.y)) + " " +
         std::to_string(int(r.size.width)) + "x" + std::to_string(int(r.size.height));
}

} // namespace

TEST(SliderCells, TheFilledBarEndsAtTheKnobsMiddleMeasuredFromZero)
{
  struct Case {
    const char* name;
    NSRect bar;
    CGFloat knobMid;
    bool rightToLeft;
    const char* filled;
  };
  const Case cases[] = {
      {"left to right, at the start", {0, 10, 200, 4}, 10, false, "0,10 10x4"},
      {"left to right, at the end", {0, 10, 200, 4}, 190, false, "0,10 190x4"},
      {"right to left, at the start", {0, 10, 200, 4}, 190, true, "190,10 10x4"},
      {"right to left, at the end", {0, 10, 200, 4}, 10, true, "10,10 190x4"},
      {"a bar not at 0 keeps the width from 0", {5, 10, 200, 4}, 100, false, "5,10 100x4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rect(CustomSliderCell::filledBarRect(c.bar, c.knobMid, c.rightToLeft)), c.filled) << c.name;
}

TEST(SliderCells, TheRingKnobSitsAtTheKnobRectanglesCorner)
{
  const auto [ring, disc] = CustomSliderCell::ringRects({10, 4, 20, 20});
  EXPECT_EQ(rect(ring), "12,6 16x16");
  EXPECT_EQ(rect(disc), "13,7 14x14");
  const auto [wideRing, wideDisc] = CustomSliderCell::ringRects({10, 4, 40, 20});
  EXPECT_EQ(rect(wideRing), "12,6 16x16") << "the smaller side decides; not centred";
  EXPECT_EQ(rect(wideDisc), "13,7 14x14");
}

TEST(SliderCells, ThePillKnobSitsAtTheValueAndIsEightByTwentyFour)
{
  auto slider = make<NSSlider>(NSRect{0, 0, 208, 36});
  auto cell = std::make_shared<ReadingSpeedSliderCell>();
  slider->setCell(cell);
  const auto width = cell->barRect(false).size.width;
  struct Case {
    double value;
    CGFloat x;
  };
  for (const auto& c : {Case{0, 0}, Case{0.5, CGFloat(width / 2)}, Case{1, width}}) {
    slider->setDoubleValue(c.value);
    const auto knob = cell->knobRect(true);
    EXPECT_DOUBLE_EQ(knob.origin.x, c.x) << c.value;
    EXPECT_EQ(knob.origin.y, 6);
    EXPECT_EQ(knob.size.width, 8);
    EXPECT_EQ(knob.size.height, 24);
  }
  slider->setMaxValue(0);
  EXPECT_EQ(cell->knobRect(false).origin.x, 0) << "an empty range keeps the knob at the start";
  EXPECT_EQ(rect(ReadingSpeedSliderCell::pillRect({10, 6, 20, 24}, 8)), "16,6 8x24");
  EXPECT_EQ(rect(ReadingSpeedSliderCell::pillRect({10, 6, 6, 24}, 8)), "10,6 6x24") << "a narrow knob is the pill";
}

TEST(SliderCells, CellsStartWithTheirDefaultColours)
{
  CustomSliderCell ring;
  EXPECT_EQ(ring.filledColor(), NSColor::scrubberTexturedBackgroundColor());
  EXPECT_EQ(ring.emptyColor(), NSColor::controlBackgroundColor());
  ReadingSpeedSliderCell pill{NSCoder{}};
  EXPECT_EQ(pill.knobColor(), NSColor::gray());
  EXPECT_EQ(pill.filledColor(), NSColor::scrubberTexturedBackgroundColor());
}

TEST(SliderTooltip, TheBubbleFitsItsTextUpToSixHundred)
{
  registerUIKitScenes();
  registerNavBarScenes();
  const auto book = std::make_shared<NSStoryboard>("Book");
  auto tooltip = instantiateControllerOrFail<SliderTooltipViewController>(*book);
  tooltip->loadViewIfNeeded();
  const auto empty = tooltip->showText("", 100);
  EXPECT_EQ(empty, 10);
  const auto shortText = tooltip->showText("Tides | Page 3", 100);
  EXPECT_GT(shortText, 10);
  EXPECT_LT(shortText, 200);
  EXPECT_EQ(tooltip->labelWidthConstraint()->constant(), shortText);
  EXPECT_EQ(tooltip->label()->stringValue(), "Tides | Page 3");
  const auto longText = tooltip->showText(std::string(300, 'W'), 100);
  EXPECT_EQ(longText, 600);
  EXPECT_EQ(tooltip->labelWidthConstraint()->constant(), 600);
}
