#include "ButtonPixels.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSStringDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Key = NSAttributedString::Key;

struct TwoImages : ::testing::Test {
  TwoImages() { TestEvents::resetClickCounter(); }
  ~TwoImages() override { NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt); }

  // A green check circle before the title; a chevron after it whose left half is
  // black and right half clear, so that mirroring shows.
  ButtonWithTwoImages::Setup content()
  {
    auto chevron = imageWithPatch({10, 16}, {0, 0, 5, 16}, NSColor::black());
    return {"Show results", blue(), red(), systemFont13(), "Show the results", white(), grey(),
            imageWithPatch({16, 16}, {0, 0, 16, 16}, green()), chevron};
  }

  KitWindow kit;
};

TEST_F(TwoImages, ABorderedButtonInsetsItsTitleOnOneCentredLine)
{
  auto button = kit.add(make<BorderedBasicButton>(NSRect{20, 20, 120, 40}));
  EXPECT_EQ(button->horizontalBorder(), 0);
  button->setAttributedTitle(NSAttributedString("Copy the selection to the clipboard",
                                                {{Key::font, systemFont13()}, {Key::foregroundColor, blue()}}));
  button->setBordered(false);
  button->setHorizontalBorder(16);
  const auto shot = FrameCapture::of(*button);
  const InkBox ink = inkOf(shot, closeTo(blue()->cgColor(), 0.35));
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.minX, 16);
  EXPECT_LE(ink.maxX, 120 - 16);
  const CGFloat line = height(button->attributedTitle(), 88, 1);
  EXPECT_LE(ink.height(), line) << "a longer title does not wrap into view";
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 20, line / 2) << "centred vertically";

  // Without an inset the base button draws the title (centred by the cell).
  button->setHorizontalBorder(0);
  const InkBox plain = inkOf(FrameCapture::of(*button), closeTo(blue()->cgColor(), 0.35));
  EXPECT_FALSE(plain.empty());
}

TEST_F(TwoImages, ABorderedTitleBetweenEmptyLinesShowsItsText)
{
  // The lone button of a menu row: its title sits between an empty line above and below.
  auto button = kit.add(make<BorderedBasicButton>(NSRect{20, 20, 200, 60}));
  button->setAttributedTitle(NSAttributedString("\nCreate a deck\n",
                                                {{Key::font, systemFont13()}, {Key::foregroundColor, blue()}}));
  button->setBordered(false);
  button->setHorizontalBorder(16);
  const InkBox ink = inkOf(FrameCapture::of(*button), closeTo(blue()->cgColor(), 0.35));
  ASSERT_FALSE(ink.empty()) << "the text line is drawn, not only the empty line above it";
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 30, height(button->attributedTitle(), 168, 1)) << "centred in the row";
}

TEST_F(TwoImages, TheRowHugsTheTrailingEdgeAndTheSecondImageTakesTheTitleColour)
{
  auto button = kit.add(make<ButtonWithTwoImages>(NSRect{20, 20, 260, 32}));
  const auto v = content();
  button->setup(v);
  EXPECT_EQ(button->toolTip(), "Show the results");
  EXPECT_EQ(button->accessibilityLabel(), "Show results");
  EXPECT_EQ(button->accessibilityHelp(), "Show the results");
  EXPECT_EQ(button->tintedSecondImage(), tinted(v.secondImage, blue()));
  const auto shot = FrameCapture::of(*button);
  const CGFloat t = NSStringDrawing::size(v.title, {{Key::font, systemFont13()}}).width;
  const CGFloat x0 = 260 - t - (12 + 16) - (10 + 12);
  const InkBox check = inkOf(shot, closeTo(green()->cgColor()));
  EXPECT_NEAR(check.minX, x0, 1);
  EXPECT_EQ(check.minY, 8);
  const InkBox chevron = inkOf(shot, [&](const CGColor& p) { return near(p, blue()->cgColor()); });
  EXPECT_EQ(chevron.maxX, 260 - 10 + 4) << "unmirrored: the inked half is the left one";
  EXPECT_GE(chevron.minX, int(x0 + 16 + 12) - 1) << "the title starts after the check";
}

TEST_F(TwoImages, HoveringReTintsAndLeavingRestores)
{
  auto button = kit.add(make<ButtonWithTwoImages>(NSRect{20, 20, 260, 32}));
  const auto v = content();
  button->setup(v);
  TestEvents::moveMouse(*kit.window, {100, 36});
  EXPECT_EQ(button->textColor(), red());
  EXPECT_EQ(button->backgroundColor(), grey());
  EXPECT_EQ(button->tintedSecondImage(), tinted(button->secondImage(), red()));
  EXPECT_TRUE(near(FrameCapture::of(*button).pixel(2, 2), grey()->cgColor()));
  TestEvents::moveMouse(*kit.window, {380, 280});
  EXPECT_EQ(button->textColor(), blue());
  EXPECT_EQ(button->backgroundColor(), white());
  EXPECT_EQ(button->tintedSecondImage(), tinted(button->secondImage(), blue()));

  // Equal mouse-over colours: no tracking, no change.
  auto still = kit.add(make<ButtonWithTwoImages>(NSRect{20, 100, 260, 32}));
  auto same = v;
  same.mouseOverTextColor = NSColor::colorWithSRGBRed(0, 0, 1, 1);
  same.mouseOverBackgroundColor = NSColor::colorWithSRGBRed(1, 1, 1, 1);
  still->setup(same);
  EXPECT_TRUE(still->trackingAreas().empty());
  TestEvents::moveMouse(*kit.window, {100, 116});
  EXPECT_EQ(still->textColor(), blue());
}

TEST_F(TwoImages, InRightToLeftTheSecondImageIsMirroredOnceAndTheRowStartsAtTheLeft)
{
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  auto button = kit.add(make<ButtonWithTwoImages>(NSRect{20, 20, 260, 32}));
  button->setup(content());
  const auto shot = FrameCapture::of(*button);
  const InkBox chevron = inkOf(shot, [&](const CGColor& p) { return near(p, blue()->cgColor()); });
  EXPECT_EQ(chevron.minX, 5) << "the inked half is now the right one";
  const CGFloat t = NSStringDrawing::size("Show results", {{Key::font, systemFont13()}}).width;
  EXPECT_NEAR(inkOf(shot, closeTo(green()->cgColor())).minX, 10 + 24 + t, 1);
}

TEST_F(TwoImages, WithoutTitleImageOrSecondImageNothingOfItsOwnIsDrawn)
{
  struct Case {
    const char* what;
    void (*change)(ButtonWithTwoImages::Setup&);
  };
  const Case cases[] = {
      {"no title", [](ButtonWithTwoImages::Setup& v) { v.title.clear(); }},
      {"no image", [](ButtonWithTwoImages::Setup& v) { v.image = nullptr; }},
      {"no second image", [](ButtonWithTwoImages::Setup& v) { v.secondImage = nullptr; }},
  };
  for (const auto& c : cases) {
    auto button = kit.add(make<ButtonWithTwoImages>(NSRect{20, 20, 260, 32}));
    auto v = content();
    c.change(v);
    button->setup(v);
    const auto shot = FrameCapture::of(*button);
    EXPECT_TRUE(inkOf(shot, closeTo(green()->cgColor())).empty()) << c.what;
    EXPECT_TRUE(inkOf(shot, closeTo(blue()->cgColor(), 0.35)).empty()) << c.what;
    button->removeFromSuperview();
  }
}

TEST_F(TwoImages, ClickAndKeysPress)
{
  auto button = kit.add(make<ButtonWithTwoImages>(NSRect{20, 20, 260, 32}));
  button->setup(content());
  int presses = 0;
  auto subscription = button->pressed().subscribe([&] { ++presses; });
  TestEvents::click(*button, {100, 16});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  TestEvents::pressKey(*kit.window, NSKeyCode::returnKey);
  TestEvents::pressKey(*kit.window, NSKeyCode::space);
  EXPECT_EQ(presses, 3);
}

} // namespace
