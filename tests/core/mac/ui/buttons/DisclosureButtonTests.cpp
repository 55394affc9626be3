#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSViewAnimator.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Where the chevron's ink lies in an image: the mean of the ink's coordinates along one
// line through the image's centre, or -1 without ink. Ink is a pixel of the tint; a
// strict tolerance counts only fully covered pixels, whose colour is exact.
double inkAlongColumn(const FrameCapture& pixels, int column, const CGColor& tint, int size, double tolerance = 0.2)
{
  double sum = 0;
  int count = 0;
  for (int row = 0; row < size; ++row) {
    const auto p = pixels.pixel(column, row);
    if (p.alpha > (tolerance < 0.1 ? 0.95 : 0.5) && std::abs(p.red - tint.red) < tolerance && std::abs(p.green - tint.green) < tolerance &&
        std::abs(p.blue - tint.blue) < tolerance) {
      sum += row;
      ++count;
    }
  }
  return count ? sum / count : -1;
}

double inkAlongRow(const FrameCapture& pixels, int row, const CGColor& tint, int size)
{
  double sum = 0;
  int count = 0;
  for (int column = 0; column < size; ++column) {
    const auto p = pixels.pixel(column, row);
    if (p.alpha > 0.5 && std::abs(p.red - tint.red) < 0.2 && std::abs(p.green - tint.green) < 0.2 &&
        std::abs(p.blue - tint.blue) < 0.2) {
      sum += column;
      ++count;
    }
  }
  return count ? sum / count : -1;
}

// A row's small disclosure button set up as the table-of-contents rows do it: the angle
// follows the state on every press, the hover look follows the pointer.
struct SmallDisclosure : ::testing::Test {
  SmallDisclosure()
  {
    TestEvents::resetClickCounter();
    button = kit.add(make<DisclosureButton>(NSRect{40, 40, 26, 26}));
    button->setupAnimation();
    button->rebuildImages();
    button->setState(NSControlStateValue::off);
    button->setAngle(DisclosureButton::collapsedAngle);
    button->trackMouseForDelegate();
    button->pressed().subscribe([this] {
      ++presses;
      button->setAngle(angleForState());
    });
    button->enteredTrackingArea().subscribe([this] { button->setHovered(true, angleForState()); });
    button->leftTrackingArea().subscribe([this](NSPoint) { button->setHovered(false, angleForState()); });
  }

  float angleForState() const
  {
    return button->state() == NSControlStateValue::on ? DisclosureButton::expandedAngle
                                                      : DisclosureButton::collapsedAngle;
  }

  // The image's centre column: ink low (pixel rows count down) means the chevron points down.
  double tipRow() const
  {
    return inkAlongColumn(pixelsOf(*button->image()), 13, paletteThemeColor6A()->cgColor(), 26);
  }

  KitWindow kit;
  std::shared_ptr<DisclosureButton> button;
  int presses = 0;
};

TEST(DisclosureButtonSetUp, ANewButtonHoldsTheRawAssetAndShowsNothingUntilItsOwnerSetsItUp)
{
  auto button = make<DisclosureButton>(NSRect{0, 0, 26, 26});
  EXPECT_EQ(button->baseImage(), NSImage::imageNamed("chevron_down_small"));
  EXPECT_EQ(button->baseHoverImage(), button->baseImage());
  EXPECT_EQ(button->image(), nullptr);
  EXPECT_EQ(button->width(), 26);
  EXPECT_FALSE(button->largeDisclosure());
  EXPECT_EQ(button->tintColor(), paletteThemeColor6A());
  EXPECT_EQ(button->circleColor(), paletteHexFFFFFF());
  EXPECT_EQ(button->hoverBackgroundColor(), paletteHoverBackgroundColor());
  EXPECT_EQ(button->animations().count("angle"), 0u);

  // Set up before rendering: the raw asset turned a quarter, kept under its angle.
  button->setupAnimation();
  EXPECT_EQ(button->animations().count("angle"), 1u);
  EXPECT_FALSE(button->isBordered());
  EXPECT_EQ(button->backgroundColor(), paletteClear());
  EXPECT_EQ(button->angle(), 90);
  ASSERT_NE(button->image(), nullptr);
  EXPECT_EQ(button->image()->size(), (NSSize{10, 10})) << "the 10 by 6 asset on its square";
  EXPECT_EQ(DisclosureButton::angleImageCacheCount(), 1u);

  // Rendering always ends collapsed, whatever the state.
  button->setState(NSControlStateValue::on);
  button->rebuildImages();
  EXPECT_EQ(button->angle(), 0);
  EXPECT_EQ(button->image()->size(), (NSSize{26, 26}));
  EXPECT_EQ(button->image(), button->imageForAngle(false, 0));
}

TEST_F(SmallDisclosure, AClickExpandsAndTurnsTheChevronUpAndASecondCollapsesIt)
{
  EXPECT_GT(tipRow(), 13) << "collapsed: the chevron points down";

  TestEvents::click(*button, {13, 13});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(button->state(), NSControlStateValue::on);
  EXPECT_EQ(button->angle(), DisclosureButton::expandedAngle);
  EXPECT_LT(tipRow(), 13) << "expanded: the chevron points up";

  // Space on the focused button collapses it again.
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  TestEvents::pressKey(*kit.window, NSKeyCode::space);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(button->state(), NSControlStateValue::off);
  EXPECT_GT(tipRow(), 13);
  EXPECT_EQ(button->image(), button->imageForAngle(false, 0)) << "the same cached image as before";
}

TEST_F(SmallDisclosure, ThePointerShowsTheHoverDiscAndAnAngleWrittenMeanwhileShowsThePlainLook)
{
  const auto disc = paletteHoverBackgroundColor()->cgColor();
  EXPECT_TRUE(pixelsOf(*button->image()).pixel(3, 13).alpha < 0.1) << "no disc at first";

  TestEvents::moveMouse(*kit.window, {53, 53});
  ASSERT_EQ(button->image(), button->imageForAngle(true, 0));
  EXPECT_TRUE(near(pixelsOf(*button->image()).pixel(3, 13), disc));

  // A click while the pointer is over it expands and shows the plain look until the
  // pointer next leaves or enters.
  TestEvents::click(*button, {13, 13});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  EXPECT_EQ(button->image(), button->imageForAngle(false, 180));
  TestEvents::moveMouse(*kit.window, {300, 250});
  EXPECT_EQ(button->image(), button->imageForAngle(false, 180));
  TestEvents::moveMouse(*kit.window, {53, 53});
  EXPECT_EQ(button->image(), button->imageForAngle(true, 180));
  EXPECT_EQ(button->angle(), 180) << "hovering never changes the angle";
}

TEST_F(SmallDisclosure, TheAngleTurnsThroughTheAnimatorOverTheGroupsDuration)
{
  const auto before = DisclosureButton::angleImageCacheCount();
  std::set<float> seen;
  button->effectiveAppearanceChanged().subscribe([] {});
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
    context.setDuration(0.5);
    button->animator().setValue("angle", DisclosureButton::expandedAngle);
  });
  EXPECT_EQ(button->angle(), 0) << "not yet";
  for (int step = 0; step < 10; ++step) {
    advanceClock(0.05);
    seen.insert(button->angle());
  }
  advanceClock(0.1);
  EXPECT_EQ(button->angle(), 180);
  EXPECT_GT(seen.size(), 3u) << "intermediate angles arrived through the setter";
  EXPECT_GE(DisclosureButton::angleImageCacheCount(), before + seen.size() - 1)
      << "every distinct angle is one more cached image";
  EXPECT_LT(tipRow(), 13);
}

TEST(DisclosureButtonLarge, TheMarginToggleShowsADiscWithAChevronPointingRightOrLeft)
{
  KitWindow kit;
  auto button = kit.add(make<DisclosureButton>(NSRect{40, 40, 40, 40}));
  // Without setupAnimation the angle is set at once, even through the animator.
  button->setLargeDisclosure(true, paletteHexFFFFFF());
  button->rebuildImages();
  ASSERT_EQ(button->image()->size(), (NSSize{40, 40}));
  const auto tint = paletteThemeColor6A()->cgColor();
  auto pixels = pixelsOf(*button->image());
  EXPECT_TRUE(near(pixels.pixel(10, 20), rgb(0xFFFFFF))) << "the white disc";
  EXPECT_GT(pixels.pixel(4, 20).alpha, 0.0) << "its soft shadow just outside";
  EXPECT_LT(pixels.pixel(0, 0).alpha, 0.05);
  EXPECT_GT(inkAlongRow(pixels, 20, tint, 40), 20) << "collapsed: the chevron points right";

  button->animator().setValue("angle", DisclosureButton::expandedAngle);
  EXPECT_EQ(button->angle(), 180);
  EXPECT_LT(inkAlongRow(pixelsOf(*button->image()), 20, tint, 40), 20) << "expanded: it points left";
  EXPECT_TRUE(near(pixelsOf(*button->imageForAngle(true, 0)).pixel(8, 20), pixelsOf(*button->imageForAngle(false, 0)).pixel(8, 20)))
      << "the large style has no hover disc";

  // setupAnimation after the large style makes a small button again.
  button->setupAnimation();
  button->rebuildImages();
  EXPECT_FALSE(button->largeDisclosure());
  EXPECT_EQ(button->image()->size(), (NSSize{26, 26}));
}

TEST(DisclosureButtonCaches, ButtonsOfOneSizeShareImagesWhateverTheirColoursUntilTheAppearanceChanges)
{
  KitWindow kit;
  auto first = kit.add(make<DisclosureButton>(NSRect{10, 10, 26, 26}));
  auto second = kit.add(make<DisclosureButton>(NSRect{50, 10, 26, 26}));
  second->setTintColor(NSColor::systemRed());
  for (auto& button : {first, second}) {
    button->setupAnimation();
    button->rebuildImages();
  }
  EXPECT_EQ(first->baseImage(), second->baseImage()) << "colours are not part of the key";
  EXPECT_EQ(first->image(), second->image());
  EXPECT_EQ(DisclosureButton::baseImageCacheCount(), 2u);

  // The tint is a catalogue colour with a dark variant: an appearance change re-renders.
  const auto lightChevron = first->image();
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_NE(first->image(), lightChevron);
  const double tip = inkAlongColumn(pixelsOf(*first->image()), 13, rgb(0x0093C4), 26, 0.03);
  EXPECT_GT(tip, 13) << "the dark variant of the tint, still pointing down";
  EXPECT_EQ(inkAlongColumn(pixelsOf(*first->image()), 13, rgb(0x007FAD), 26, 0.03), -1) << "no light ink left";
  EXPECT_GT(inkAlongColumn(pixelsOf(*lightChevron), 13, rgb(0x007FAD), 26, 0.03), 13) << "the light one had it";
  NSApp->setAppearance(nullptr);
  VirtualScheduler::current().runUntilIdle();
}

TEST(DisclosureButtonCaches, AnAppearanceChangeOfOneButtonEmptiesTheCachesOfAll)
{
  auto first = make<DisclosureButton>(NSRect{0, 0, 26, 26});
  auto second = make<DisclosureButton>(NSRect{0, 0, 26, 26});
  first->setupAnimation();
  first->rebuildImages();
  second->setupAnimation();
  second->rebuildImages();
  second->setAngle(45);
  second->setAngle(180);
  EXPECT_EQ(DisclosureButton::angleImageCacheCount(), 4u) << "90 (raw), 0, 45 and 180";
  int published = 0;
  first->effectiveAppearanceChanged().subscribe([&] { ++published; });
  first->appearanceChanged();
  EXPECT_EQ(published, 1);
  EXPECT_EQ(DisclosureButton::baseImageCacheCount(), 2u);
  EXPECT_EQ(DisclosureButton::angleImageCacheCount(), 1u) << "only the first button's current angle again";
  EXPECT_NE(second->imageForAngle(false, 180), second->image()) << "the second re-renders on its next request";
}

} // namespace
