#include "ButtonPixels.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/CheckmarkButton.h"
#include "core/mac/ui/buttons/ImageTextStateButton.h"
#include "core/mac/ui/buttons/TextStateButton.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSStringDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Key = NSAttributedString::Key;

struct StateButtons : ::testing::Test {
  StateButtons() { TestEvents::resetClickCounter(); }
  KitWindow kit;
};

TEST_F(StateButtons, ACheckBoxTogglesOnClickReturnAndSpaceAndDrawsEachState)
{
  auto box = kit.add(make<CheckmarkButton>(NSRect{20, 20, 200, 24}));
  EXPECT_EQ(box->enabledTextColor(), paletteHex000000());
  EXPECT_EQ(box->boxOutlineColor(), paletteBrighterText());
  ASSERT_TRUE(box->checkmarkImage());
  box->setup("Public", blue(), systemFont13());
  EXPECT_EQ(box->toolTip(), "Public");
  std::vector<NSControlStateValue> states;
  auto subscription = box->pressed().subscribe([&] { states.push_back(box->state()); });

  auto off = FrameCapture::of(*box);
  EXPECT_TRUE(near(off.pixel(12, 12), paletteHexFFFFFF()->cgColor())) << "white box";
  EXPECT_FALSE(near(off.pixel(0, 12), paletteHexFFFFFF()->cgColor())) << "outlined";
  const InkBox title = inkOf(off, closeTo(blue()->cgColor(), 0.35));
  ASSERT_FALSE(title.empty());
  EXPECT_GE(title.minX, 34) << "the title starts 10 points right of the box";
  EXPECT_LE(title.maxX, 190);

  TestEvents::click(*box, {100, 12});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  ASSERT_EQ(states, std::vector<NSControlStateValue>{NSControlStateValue::on});
  auto on = FrameCapture::of(*box);
  EXPECT_TRUE(near(on.pixel(2, 12), paletteBrandPrimary()->cgColor())) << "filled box";
  EXPECT_FALSE(near(on.pixel(12, 14), paletteBrandPrimary()->cgColor())) << "the check over it";
  EXPECT_TRUE(near(on.pixel(12, 1), paletteBrandPrimary()->cgColor())) << "no check above y = 5";

  ASSERT_TRUE(kit.window->makeFirstResponder(box));
  TestEvents::pressKey(*kit.window, NSKeyCode::returnKey);
  TestEvents::pressKey(*kit.window, NSKeyCode::space);
  EXPECT_EQ(states, (std::vector<NSControlStateValue>{NSControlStateValue::on, NSControlStateValue::off,
                                                      NSControlStateValue::on}));

  // Mixed draws as off.
  kit.window->makeFirstResponder(nullptr);
  box->setAllowsMixedState(true);
  box->setState(NSControlStateValue::mixed);
  auto mixed = FrameCapture::of(*box);
  for (int x = 0; x < 24; x += 3)
    for (int y = 0; y < 24; y += 3)
      ASSERT_TRUE(near(mixed.pixel(x, y), off.pixel(x, y))) << x << "," << y;
}

TEST_F(StateButtons, ADisabledCheckBoxTurnsGreyAtOnce)
{
  auto box = kit.add(make<CheckmarkButton>(NSRect{20, 20, 200, 24}));
  box->setup("Public", blue(), systemFont13());
  box->setState(NSControlStateValue::on);
  box->setNeedsDisplay(false);
  box->setEnabled(false);
  EXPECT_TRUE(box->needsDisplay()) << "redrawn at once";
  auto shot = FrameCapture::of(*box);
  EXPECT_TRUE(near(shot.pixel(2, 12), paletteUnselectedButton()->cgColor()));
  EXPECT_TRUE(inkOf(shot, closeTo(blue()->cgColor(), 0.35)).empty()) << "no enabled colour";
  EXPECT_FALSE(inkOf(shot, closeTo(paletteUnselectedButton()->cgColor(), 0.1)).empty());
  int presses = 0;
  auto subscription = box->pressed().subscribe([&] { ++presses; });
  TestEvents::click(*box, {100, 12});
  advanceClock(1);
  EXPECT_EQ(presses, 0);
}

TEST_F(StateButtons, TextTilesShowTheRingOnlyWhenOn)
{
  auto tile = kit.add(make<TextStateButton>(NSRect{20, 20, 10, 10}));
  EXPECT_TRUE(tile->onColor()->isEqual(*NSColor::controlAccentColor()));
  tile->setup("Aa", blue(), yellow(), systemFont18(), magenta(), {74, 34});
  EXPECT_EQ(tile->frame().size, (NSSize{74, 34}));
  EXPECT_FALSE(tile->isBordered());
  EXPECT_EQ(tile->borderColor(), paletteDefaultBackground());
  auto off = FrameCapture::of(*tile);
  EXPECT_TRUE(near(off.pixel(6, 17), yellow()->cgColor())) << "the inner tile";
  EXPECT_FALSE(near(off.pixel(1, 17), magenta()->cgColor()));
  const InkBox text = inkOf(off, closeTo(blue()->cgColor(), 0.35));
  ASSERT_FALSE(text.empty());
  EXPECT_NEAR((text.minX + text.maxX) / 2.0, 37, 2) << "centred";

  tile->setState(NSControlStateValue::on);
  auto on = FrameCapture::of(*tile);
  EXPECT_TRUE(near(on.pixel(0, 17), magenta()->cgColor())) << "a 2-point ring along the edge";
  EXPECT_TRUE(near(on.pixel(1, 17), magenta()->cgColor()));
  EXPECT_TRUE(near(on.pixel(6, 17), yellow()->cgColor()));

  // No title: the tile only; the 18-point system font without a font.
  tile->setTitle("");
  EXPECT_TRUE(inkOf(FrameCapture::of(*tile), closeTo(blue()->cgColor(), 0.35)).empty());
}

TEST_F(StateButtons, TheOwnersMouseOverLookStillShowsOnTheLayerAroundTheTile)
{
  auto tile = kit.add(make<TextStateButton>(NSRect{20, 20, 10, 10}));
  tile->setup("Aa", blue(), yellow(), systemFont18(), magenta(), {74, 34});
  tile->setupMouseOverBackground(green(), red());
  TestEvents::moveMouse(*kit.window, {57, 37});
  EXPECT_EQ(tile->backgroundColor(), red());
  const auto over = FrameCapture::of(*tile);
  EXPECT_TRUE(near(over.pixel(1, 17), red()->cgColor())) << "the layer around the tile";
  EXPECT_TRUE(near(over.pixel(6, 17), yellow()->cgColor())) << "the tile itself is unchanged";
  TestEvents::moveMouse(*kit.window, {380, 280});
  EXPECT_EQ(tile->backgroundColor(), green());
}

TEST_F(StateButtons, AnImageTileScalesItsImageToSevenTenthsOfTheFit)
{
  auto tile = kit.add(make<ImageOnlyStateButton>(NSRect{20, 20, 10, 10}));
  tile->setup(imageWithPatch({100, 100}, {0, 0, 100, 100}, red()), yellow(), magenta(), {60, 40});
  const InkBox image = inkOf(FrameCapture::of(*tile), closeTo(red()->cgColor()));
  EXPECT_EQ(image.minX, 16);
  EXPECT_EQ(image.minY, 6);
  EXPECT_EQ(image.width(), 28);
  EXPECT_EQ(image.height(), 28);
}

TEST_F(StateButtons, AnImageAndTextTileFollowsTheStateAndNeedsBothImages)
{
  auto tile = kit.add(make<ImageTextStateButton>(NSRect{20, 20, 10, 10}));
  EXPECT_EQ(tile->selectedTextColor(), paletteHex000000());
  auto onImage = imageWithPatch({20, 20}, {0, 0, 20, 20}, red());
  auto offImage = imageWithPatch({20, 20}, {0, 0, 20, 20}, green());
  tile->setup("I Know it", blue(), systemFont16(), yellow(), magenta(), {200, 44}, onImage, offImage);
  EXPECT_TRUE(tile->isBordered());
  EXPECT_FALSE(tile->image());

  auto off = FrameCapture::of(*tile);
  EXPECT_TRUE(near(off.pixel(6, 22), yellow()->cgColor()));
  const InkBox offPicture = inkOf(off, closeTo(green()->cgColor()));
  const InkBox offText = inkOf(off, closeTo(blue()->cgColor(), 0.35));
  const CGFloat tw = NSStringDrawing::size("I Know it", {{Key::font, systemFont16()}}).width;
  EXPECT_NEAR(offPicture.minX, 100 - (tw + 32) / 2, 1) << "the pair is centred";
  EXPECT_EQ(offPicture.minY, 12);
  EXPECT_GE(offText.minX, offPicture.maxX + 12);

  tile->setState(NSControlStateValue::on);
  auto on = FrameCapture::of(*tile);
  EXPECT_TRUE(near(on.pixel(6, 22), magenta()->cgColor())) << "filled with the on colour; no ring";
  EXPECT_FALSE(inkOf(on, closeTo(red()->cgColor())).empty());
  EXPECT_TRUE(inkOf(on, closeTo(green()->cgColor())).empty());
  EXPECT_FALSE(inkOf(on, closeTo(NSColor::black()->cgColor(), 0.2)).empty()) << "the title in black when on";

  // Only one image: nothing but the layer.
  tile->setUnselectedImage(nullptr);
  auto bare = FrameCapture::of(*tile);
  EXPECT_TRUE(inkOf(bare, closeTo(magenta()->cgColor())).empty());
  EXPECT_TRUE(inkOf(bare, closeTo(red()->cgColor())).empty());
}

} // namespace
