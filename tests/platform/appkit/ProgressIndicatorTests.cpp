#include "KitTestSupport.h"

#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool isAccent(const CGColor& pixel)
{
  const CGColor accent = NSColor::controlAccentColor()->cgColor();
  return std::abs(pixel.red - accent.red) < 0.05 && std::abs(pixel.green - accent.green) < 0.05 &&
         std::abs(pixel.blue - accent.blue) < 0.05;
}

struct ProgressFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({260, 60});
    auto background = make<NSView>(NSRect{0, 0, 260, 60});
    window->setContentView(background);
    bar = make<NSProgressIndicator>(NSRect{10, 20, 240, 20});
    background->addSubview(bar);
  }

  // Whether the bar shows the accent at x (window pixels), on its middle row.
  bool filledAt(int x) { return isAccent(FrameCapture::of(*window).pixel(x, 30)); }

  VirtualScheduler& clock() { return VirtualScheduler::current(); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSProgressIndicator> bar;
};

TEST_F(ProgressFixture, ADeterminateBarFillsItsShareOfTheTrack)
{
  bar->setIndeterminate(false);
  bar->setMinValue(10);
  bar->setMaxValue(20);
  bar->setDoubleValue(15);
  EXPECT_TRUE(filledAt(12));
  EXPECT_TRUE(filledAt(125));
  EXPECT_FALSE(filledAt(135));
  bar->setDoubleValue(40);
  EXPECT_TRUE(filledAt(247)) << "kept within the range";
  bar->setDoubleValue(std::nan(""));
  EXPECT_FALSE(filledAt(12)) << "a value that is no number counts as the minimum";
  bar->setDoubleValue(40);
  EXPECT_EQ(std::any_cast<double>(bar->accessibilityValue()), 20);
  EXPECT_EQ(bar->accessibilityRole(), NSAccessibilityProgressIndicatorRole);
  bar->startAnimation({});
  EXPECT_EQ(MainScheduler::main().pendingCount(), 0u) << "a determinate bar has nothing to step";
}

TEST_F(ProgressFixture, TheIndeterminateStripeStepsOnTheVirtualClockWhileAnimating)
{
  bar->startAnimation({});
  EXPECT_FALSE(filledAt(50)) << "the stripe starts outside the track";
  clock().advance(8.5 * NSProgressIndicator::frameInterval);
  EXPECT_TRUE(filledAt(50)) << "eight steps later it covers the first third";
  EXPECT_FALSE(filledAt(130));
  clock().advance(8 * NSProgressIndicator::frameInterval);
  EXPECT_FALSE(filledAt(50));
  EXPECT_TRUE(filledAt(130));

  bar->stopAnimation({});
  EXPECT_EQ(MainScheduler::main().pendingCount(), 0u);
  clock().advance(1);
  EXPECT_TRUE(filledAt(130)) << "a stopped bar stays where it was";
  bar->setDisplayedWhenStopped(false);
  EXPECT_FALSE(filledAt(130));
}

TEST_F(ProgressFixture, NothingStepsWhileHiddenOrOutsideAWindow)
{
  bar->startAnimation({});
  EXPECT_GT(MainScheduler::main().pendingCount(), 0u);
  bar->setHidden(true);
  EXPECT_EQ(MainScheduler::main().pendingCount(), 0u);
  bar->setHidden(false);
  EXPECT_GT(MainScheduler::main().pendingCount(), 0u);

  // A hidden ancestor stops the steps at the next one.
  bar->superview()->setHidden(true);
  clock().advance(NSProgressIndicator::frameInterval);
  EXPECT_EQ(MainScheduler::main().pendingCount(), 0u);
  bar->superview()->setHidden(false);

  bar->removeFromSuperview();
  EXPECT_EQ(MainScheduler::main().pendingCount(), 0u);
  window->contentView()->addSubview(bar);
  EXPECT_GT(MainScheduler::main().pendingCount(), 0u);
  clock().runNext();
}

TEST_F(ProgressFixture, TheWheelTurns)
{
  bar->setStyle(NSProgressIndicatorStyle::spinning);
  bar->setFrame({114, 14, 32, 32});
  EXPECT_EQ(bar->intrinsicContentSize(), (NSSize{32, 32}));
  bar->startAnimation({});
  auto before = FrameCapture::of(*window);
  const CGColor top = before.pixel(130, 19);
  clock().advance(3.5 * NSProgressIndicator::frameInterval);
  auto after = FrameCapture::of(*window);
  EXPECT_GT(std::abs(after.pixel(130, 19).alpha - top.alpha) + std::abs(after.pixel(130, 19).red - top.red), 0.1)
      << "the bright spoke has moved on from the top";
}

} // namespace
