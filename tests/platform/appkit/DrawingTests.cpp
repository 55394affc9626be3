#include "DrawingFixture.h"

#include "platform/appkit/graphics/NSAffineTransform.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGradient.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSShadow.h"

#include <gtest/gtest.h>

#include <cmath>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace drawing_tests {

namespace {

const QColor transparent(0, 0, 0, 0);

bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60 && c.alpha() > 200; }
bool isBlank(const QColor& c) { return c.alpha() == 0; }

void fill(const std::shared_ptr<NSColor>& color, const NSRect& rect)
{
  color->setFill();
  NSRectFill(rect);
}

TEST(DrawingTest, FillsLandWhereTheViewCoordinatesSay)
{
  for (bool flipped : {false, true}) {
    DrawingFixture surface(50, 50, flipped);
    surface.draw([] { fill(NSColor::colorWithRed(1, 0, 0, 1), NSRect(0, 0, 50, 10)); });
    // The band at y 0…10 is at the bottom of an unflipped view and at the top of a flipped one.
    const int bandRow = flipped ? 5 : 45;
    const int otherRow = flipped ? 45 : 5;
    EXPECT_TRUE(isRed(surface.image().pixelColor(25, bandRow))) << "flipped=" << flipped;
    EXPECT_TRUE(isBlank(surface.image().pixelColor(25, otherRow))) << "flipped=" << flipped;
  }
}

TEST(DrawingTest, NothingHappensWithoutACurrentContext)
{
  ASSERT_EQ(NSGraphicsContext::current(), nullptr);
  fill(NSColor::black(), NSRect(0, 0, 10, 10));
  NSBezierPath::bezierPathWithRect(NSRect(0, 0, 5, 5)).stroke();
}

TEST(DrawingTest, LinearGradientDirectionFollowsTheAngle)
{
  struct Case {
    CGFloat angle;
    NSPoint redEnd;  // view coordinates near the starting colour
    NSPoint blueEnd; // near the ending colour
  };
  const Case cases[] = {
      {0, {2, 50}, {97, 50}},
      {90, {50, 2}, {50, 97}},
      {270, {50, 97}, {50, 2}},
      {180, {97, 50}, {2, 50}},
      {45, {2, 2}, {97, 97}},
  };
  for (const auto& c : cases) {
    DrawingFixture surface(100, 100, false);
    surface.draw([&] {
      NSGradient::initWithStartingColor(NSColor::colorWithRed(1, 0, 0, 1), NSColor::colorWithRed(0, 0, 1, 1))
          ->draw(NSRect(0, 0, 100, 100), c.angle);
    });
    const QColor start = surface.at(c.redEnd.x, c.redEnd.y);
    const QColor end = surface.at(c.blueEnd.x, c.blueEnd.y);
    EXPECT_GT(start.red(), 200) << "angle " << c.angle;
    EXPECT_LT(start.blue(), 55) << "angle " << c.angle;
    EXPECT_GT(end.blue(), 200) << "angle " << c.angle;
    EXPECT_LT(end.red(), 55) << "angle " << c.angle;
  }
}

TEST(DrawingTest, RadialGradientRunsFromTheCentreOutwards)
{
  DrawingFixture surface(100, 100, false);
  surface.draw([] {
    NSGradient::initWithStartingColor(NSColor::colorWithRed(1, 0, 0, 1), NSColor::colorWithRed(0, 0, 1, 1))
        ->draw(NSRect(0, 0, 100, 100), NSPoint{0, 0});
  });
  EXPECT_GT(surface.at(50, 50).red(), 240);
  EXPECT_GT(surface.at(1, 1).blue(), 220);
}

TEST(DrawingTest, GradientsNeedTwoColours)
{
  EXPECT_EQ(NSGradient::initWithColors({NSColor::black()}), nullptr);
  EXPECT_EQ(NSGradient::initWithStartingColor(NSColor::black(), nullptr), nullptr);
  EXPECT_EQ(NSGradient::initWithColors({NSColor::black(), NSColor::white()}, {0}, NSColorSpace::sRGB), nullptr);
}

TEST(DrawingTest, RoundedRectangleLeavesItsCornersOut)
{
  DrawingFixture surface(40, 40, false);
  surface.draw([] {
    NSColor::colorWithRed(1, 0, 0, 1)->setFill();
    NSBezierPath::bezierPathWithRoundedRect(NSRect(0, 0, 40, 40), 10, 10).fill();
  });
  for (NSPoint corner : {NSPoint{1, 1}, NSPoint{38, 1}, NSPoint{1, 38}, NSPoint{38, 38}})
    EXPECT_TRUE(isBlank(surface.at(corner.x, corner.y))) << corner.x << "," << corner.y;
  for (NSPoint edge : {NSPoint{20, 0.5}, NSPoint{0.5, 20}, NSPoint{20, 20}, NSPoint{5, 5}})
    EXPECT_TRUE(isRed(surface.at(edge.x, edge.y))) << edge.x << "," << edge.y;
}

TEST(DrawingTest, ArcDirectionInUnflippedAndFlippedViews)
{
  // A quarter circle from 90° to 0°: clockwise it is the quarter between up and
  // right in the view's own coordinates; counter-clockwise it is the other three.
  struct Case {
    bool flipped;
    bool clockwise;
    bool upperRightOnScreen;
    bool lowerRightOnScreen;
  };
  const Case cases[] = {
      {false, true, true, false},
      {false, false, false, true},
      {true, true, false, true},
      {true, false, true, false},
  };
  for (const auto& c : cases) {
    DrawingFixture surface(60, 60, c.flipped);
    surface.draw([&] {
      NSColor::colorWithRed(1, 0, 0, 1)->setStroke();
      NSBezierPath path;
      path.appendArc(NSPoint{30, 30}, 20, 90, 0, c.clockwise);
      path.setLineWidth(4);
      path.stroke();
    });
    const int d = int(std::lround(20 / std::sqrt(2.0)));
    const QColor upperRight = surface.image().pixelColor(30 + d, 30 - d);
    const QColor lowerRight = surface.image().pixelColor(30 + d, 30 + d);
    EXPECT_EQ(isRed(upperRight), c.upperRightOnScreen) << "flipped=" << c.flipped << " clockwise=" << c.clockwise;
    EXPECT_EQ(isRed(lowerRight), c.lowerRightOnScreen) << "flipped=" << c.flipped << " clockwise=" << c.clockwise;
  }
}

TEST(DrawingTest, ArcSweepsAFullTurnOnlyWhenAsked)
{
  DrawingFixture surface(60, 60, false);
  surface.draw([] {
    NSColor::colorWithRed(1, 0, 0, 1)->setStroke();
    NSBezierPath full;
    full.appendArc(NSPoint{30, 30}, 20, 0, 360);
    full.setLineWidth(3);
    full.stroke();
  });
  for (NSPoint p : {NSPoint{50, 30}, NSPoint{30, 50}, NSPoint{10, 30}, NSPoint{30, 10}})
    EXPECT_TRUE(isRed(surface.at(p.x, p.y))) << p.x << "," << p.y;

  NSBezierPath empty;
  empty.appendArc(NSPoint{30, 30}, 20, 45, 45);
  EXPECT_EQ(empty.elements().size(), 1u);
}

TEST(DrawingTest, ShadowOffsetKeepsTheUnflippedSense)
{
  // (0, −6) puts the shadow below the shape on screen in either kind of view.
  for (bool flipped : {false, true}) {
    DrawingFixture surface(60, 60, flipped);
    surface.draw([] {
      NSShadow shadow;
      shadow.setShadowColor(NSColor::colorWithRed(0, 0, 1, 1));
      shadow.setShadowOffset(NSSize{0, -6});
      shadow.set();
      fill(NSColor::colorWithRed(1, 0, 0, 1), NSRect(20, 20, 20, 20));
    });
    const QImage& image = surface.image();
    // The square covers image rows 20…39 either way; the shadow shows at 40…45 only.
    EXPECT_GT(image.pixelColor(30, 43).blue(), 200) << "flipped=" << flipped;
    EXPECT_TRUE(isBlank(image.pixelColor(30, 17))) << "flipped=" << flipped;
    EXPECT_TRUE(isRed(image.pixelColor(30, 30))) << "flipped=" << flipped;
  }
}

TEST(DrawingTest, ClipHoldsUntilTheStateIsRestored)
{
  DrawingFixture surface(50, 50, false);
  surface.draw([] {
    auto context = NSGraphicsContext::current();
    context->saveGraphicsState();
    NSBezierPath::bezierPathWithRect(NSRect(0, 0, 25, 50)).addClip();
    fill(NSColor::colorWithRed(1, 0, 0, 1), NSRect(0, 0, 50, 25));
    context->restoreGraphicsState();
    fill(NSColor::colorWithRed(1, 0, 0, 1), NSRect(0, 25, 50, 25));
  });
  EXPECT_TRUE(isRed(surface.at(10, 10)));
  EXPECT_TRUE(isBlank(surface.at(40, 10)));
  EXPECT_TRUE(isRed(surface.at(40, 40)));
}

TEST(DrawingTest, RestoringGraphicsStateBringsBackColoursAndCompositing)
{
  DrawingFixture surface(10, 10, false);
  surface.draw([] {
    auto context = NSGraphicsContext::current();
    NSColor::colorWithRed(1, 0, 0, 1)->setFill();
    context->saveGraphicsState();
    NSColor::colorWithRed(0, 0, 1, 1)->setFill();
    context->setCompositingOperation(NSCompositingOperation::copy);
    context->restoreGraphicsState();
    EXPECT_EQ(context->compositingOperation(), NSCompositingOperation::sourceOver);
    NSRectFill(NSRect(0, 0, 10, 10));
  });
  EXPECT_TRUE(isRed(surface.at(5, 5)));
}

TEST(DrawingTest, CompositingOperations)
{
  struct Case {
    NSCompositingOperation operation;
    std::shared_ptr<NSColor> color;
    bool insideStaysRed;    // where red was drawn before
    bool outsidePainted;    // where nothing was drawn before
  };
  const Case cases[] = {
      {NSCompositingOperation::sourceOver, NSColor::clear(), true, false},
      {NSCompositingOperation::copy, NSColor::clear(), false, false},
      {NSCompositingOperation::clear, NSColor::black(), false, false},
      {NSCompositingOperation::sourceAtop, NSColor::colorWithRed(0, 0, 1, 1), false, false},
      {NSCompositingOperation::destinationOut, NSColor::black(), false, false},
      {NSCompositingOperation::sourceOver, NSColor::colorWithRed(0, 0, 1, 1), false, true},
  };
  for (const auto& c : cases) {
    DrawingFixture surface(20, 10, false);
    surface.draw([&] {
      fill(NSColor::colorWithRed(1, 0, 0, 1), NSRect(0, 0, 10, 10));
      c.color->setFill();
      NSRectFillUsingOperation(NSRect(0, 0, 20, 10), c.operation);
    });
    const auto index = int(c.operation);
    EXPECT_EQ(isRed(surface.at(5, 5)), c.insideStaysRed) << "operation " << index;
    EXPECT_EQ(!isBlank(surface.at(15, 5)), c.outsidePainted) << "operation " << index;
  }
}

TEST(DrawingTest, AffineTransformStepsApplyBeforeEarlierOnes)
{
  struct Case {
    const char* what;
    std::function<void(NSAffineTransform&)> build;
    NSPoint in;
    NSPoint out;
  };
  const Case cases[] = {
      {"rotate 90 turns +x to +y", [](NSAffineTransform& t) { t.rotate(90); }, {1, 0}, {0, 1}},
      {"translate then scale", [](NSAffineTransform& t) { t.translate(10, 0); t.scale(2); }, {1, 1}, {12, 2}},
      {"scale then translate", [](NSAffineTransform& t) { t.scale(2); t.translate(10, 0); }, {1, 1}, {22, 2}},
      {"scale x and y", [](NSAffineTransform& t) { t.scale(2, 3); }, {1, 1}, {2, 3}},
  };
  for (const auto& c : cases) {
    NSAffineTransform t;
    c.build(t);
    const NSPoint p = t.transform(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.what;
    EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.what;
    t.invert();
    const NSPoint back = t.transform(p);
    EXPECT_NEAR(back.x, c.in.x, 1e-9) << c.what;
    EXPECT_NEAR(back.y, c.in.y, 1e-9) << c.what;
  }
}

TEST(DrawingTest, ConcatenatedRotationTurnsDrawingCounterClockwise)
{
  DrawingFixture surface(40, 40, false);
  surface.draw([] {
    NSAffineTransform t;
    t.translate(20, 20);
    t.rotate(90);
    t.concat();
    // A bar along +x from the centre ends up along +y.
    fill(NSColor::colorWithRed(1, 0, 0, 1), NSRect(0, -2, 15, 4));
  });
  EXPECT_TRUE(isRed(surface.at(20, 30)));
  EXPECT_TRUE(isBlank(surface.at(30, 20)));
}

TEST(DrawingTest, EvenOddWindingLeavesAHole)
{
  NSBezierPath ring = NSBezierPath::bezierPathWithRect(NSRect(0, 0, 30, 30));
  ring.appendRect(NSRect(10, 10, 10, 10));
  EXPECT_TRUE(ring.contains(NSPoint{15, 15}));
  ring.setWindingRule(NSWindingRule::evenOdd);
  EXPECT_FALSE(ring.contains(NSPoint{15, 15}));
  EXPECT_TRUE(ring.contains(NSPoint{5, 15}));
  EXPECT_EQ(ring.bounds(), NSRect(0, 0, 30, 30));
}

} // namespace

}  // namespace drawing_tests
