#include "KitTestSupport.h"

#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/CAShapeLayer.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const CGColor red{1, 0, 0, 1};
const CGColor blue{0, 0, 1, 1};
const CGColor white{1, 1, 1, 1};
const CGColor black{0, 0, 0, 1};

::testing::AssertionResult paintedNear(const CGColor& actual, const CGColor& expected)
{
  auto close = [](double a, double b) { return std::abs(a - b) < 0.02; };
  if (close(actual.red, expected.red) && close(actual.green, expected.green) && close(actual.blue, expected.blue) &&
      close(actual.alpha, expected.alpha))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.red << ", " << actual.green << ", " << actual.blue
                                       << ", " << actual.alpha << ")";
}

std::shared_ptr<NSView> backedView(NSRect frame, CGColor background)
{
  auto view = make<NSView>(frame);
  view->setWantsLayer(true);
  view->layer()->setBackgroundColor(background);
  return view;
}

// A black shadow with hard edges, `offset` from the view.
void castsHardShadow(NSView& view, NSSize offset)
{
  view.layer()->setShadowColor(black);
  view.layer()->setShadowOpacity(1);
  view.layer()->setShadowRadius(0);
  view.layer()->setShadowOffset(offset);
}

TEST(Painting, BackgroundBorderAndCornerRadius)
{
  auto window = makeTestWindow({100, 100});
  auto root = backedView({0, 0, 100, 100}, white);
  window->setContentView(root);
  auto box = backedView({10, 10, 80, 80}, red);
  box->layer()->setBorderColor(blue);
  box->layer()->setBorderWidth(4);
  box->layer()->setCornerRadius(20);
  root->addSubview(box);

  auto frame = FrameCapture::of(*window);
  ASSERT_EQ(frame.width(), 100);
  EXPECT_TRUE(paintedNear(frame.pixel(50, 50), red)) << "background";
  EXPECT_TRUE(paintedNear(frame.pixel(50, 11), blue)) << "border on the top edge, inside the bounds";
  EXPECT_TRUE(paintedNear(frame.pixel(50, 88), blue)) << "border on the bottom edge";
  EXPECT_TRUE(paintedNear(frame.pixel(11, 11), white)) << "rounded corner leaves the parent showing";
  EXPECT_TRUE(paintedNear(frame.pixel(5, 50), white)) << "outside the view";
}

TEST(Painting, FlippedAndUnflippedPlacement)
{
  struct Case {
    const char* name;
    bool flipped;
    int redRow; // pixel row (from the top) inside the child
  };
  const Case cases[] = {{"unflipped: y = 10 is near the bottom", false, 85}, {"flipped: y = 10 is near the top", true, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = makeTestWindow({100, 100});
    std::shared_ptr<NSView> root = c.flipped ? std::static_pointer_cast<NSView>(make<FlippedView>(NSRect{0, 0, 100, 100}))
                                             : make<NSView>(NSRect{0, 0, 100, 100});
    root->setWantsLayer(true);
    root->layer()->setBackgroundColor(white);
    window->setContentView(root);
    root->addSubview(backedView({10, 10, 20, 10}, red));
    auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(20, c.redRow), red));
    EXPECT_TRUE(paintedNear(frame.pixel(20, 100 - c.redRow), white));
  }
}

TEST(Painting, DrawRunsInTheViewsOwnCoordinatesAfterTheBackground)
{
  class Drawer : public NSView {
  public:
    using NSView::NSView;
    void draw(NSRect dirty) override { drawn = dirty; }
    NSRect drawn;
  };
  auto window = makeTestWindow({100, 100});
  auto view = make<Drawer>(NSRect{0, 0, 40, 30});
  window->contentView()->addSubview(view);
  FrameCapture::of(*window);
  EXPECT_EQ(view->drawn, (NSRect{0, 0, 40, 30}));
  EXPECT_FALSE(view->needsDisplay());
}

// Controls set their layer's look while drawing: a value set again must not ask for
// another drawing, or such a view repaints for ever.
TEST(Painting, SettingALayerToTheValuesItHasAsksForNoDrawing)
{
  auto view = backedView({0, 0, 40, 30}, red);
  view->layer()->setCornerRadius(4);
  view->layer()->setBorderWidth(1);
  view->layer()->displayed();
  view->setNeedsDisplay(false);
  view->layer()->setBackgroundColor(red);
  view->layer()->setCornerRadius(4);
  view->layer()->setBorderWidth(1);
  view->layer()->setFrame(view->layer()->frame());
  EXPECT_FALSE(view->layer()->needsDisplay());
  EXPECT_FALSE(view->needsDisplay());
  view->layer()->setCornerRadius(6);
  EXPECT_TRUE(view->layer()->needsDisplay());
  EXPECT_TRUE(view->needsDisplay());
}

TEST(Painting, HiddenViewsPaintNothing)
{
  auto window = makeTestWindow({100, 100});
  auto root = backedView({0, 0, 100, 100}, white);
  window->setContentView(root);
  auto box = backedView({0, 0, 100, 100}, red);
  root->addSubview(box);
  box->setHidden(true);
  EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(50, 50), white));
}

std::shared_ptr<NSView> whiteRoot(std::shared_ptr<NSWindow> window, bool flipped)
{
  std::shared_ptr<NSView> root = flipped ? std::static_pointer_cast<NSView>(make<FlippedView>(NSRect{0, 0, 100, 100}))
                                         : make<NSView>(NSRect{0, 0, 100, 100});
  root->setWantsLayer(true);
  root->layer()->setBackgroundColor(white);
  window->setContentView(root);
  return root;
}

// A ring of radius 30 around (50, 50), stroked red, as a sublayer of the root's layer.
std::shared_ptr<CAShapeLayer> ring(NSView& root)
{
  auto shape = std::make_shared<CAShapeLayer>();
  shape->setPath(CGPath::ellipseIn({20, 20, 60, 60}));
  shape->setFillColor(std::nullopt);
  shape->setStrokeColor(red);
  shape->setLineWidth(6);
  root.layer()->addSublayer(shape);
  return shape;
}

// Screen pixel of the ring's point at `degrees` (counter-clockwise from +x, y up).
CGColor ringPixel(const FrameCapture& frame, double degrees, bool flipped)
{
  const double radians = degrees * 3.14159265358979 / 180;
  const double x = 50 + 30 * std::cos(radians), y = 50 + 30 * std::sin(radians);
  return frame.pixel(int(x), int(flipped ? y : 100 - y));
}

TEST(Painting, ShapeLayerStrokesTheSpanBetweenStrokeStartAndStrokeEnd)
{
  // The ellipse starts at its rightmost point and runs counter-clockwise in its own
  // coordinates, so in a flipped view the first half lies at the bottom of the screen.
  struct Case {
    double start, end;
    bool flipped;
    bool covered[4]; // at 45, 135, 225, 315 degrees
  };
  const Case cases[] = {
      {0, 1, false, {true, true, true, true}},    {0, 0.5, false, {true, true, false, false}},
      {0, 0.25, false, {true, false, false, false}}, {0.5, 1, false, {false, false, true, true}},
      {0, 0, false, {false, false, false, false}},  {0, 0.5, true, {true, true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end << (c.flipped ? " flipped" : ""));
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, c.flipped);
    auto shape = ring(*root);
    shape->setStrokeStart(c.start);
    shape->setStrokeEnd(c.end);
    auto frame = FrameCapture::of(*window);
    const double angles[] = {45, 135, 225, 315};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(paintedNear(ringPixel(frame, angles[i], c.flipped), c.covered[i] ? red : white))
          << angles[i] << " degrees";
    EXPECT_TRUE(paintedNear(frame.pixel(50, 50), white)) << "no fill";
  }
}

TEST(Painting, AnimatedStrokeEndPaintsItsPresentationValue)
{
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto shape = ring(*root);
  auto grow = std::make_shared<CABasicAnimation>("strokeEnd");
  grow->setFromValue(0.0);
  grow->setToValue(1.0);
  grow->setDuration(1);
  shape->add(grow, "animation");

  VirtualScheduler::current().advance(0.5);
  auto frame = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(ringPixel(frame, 135, false), red));
  EXPECT_TRUE(paintedNear(ringPixel(frame, 225, false), white));
}

TEST(Painting, LayerShadowFallsOutsideTheViewInTheUnflippedSenseOfItsOffset)
{
  // The child covers screen rows 30 to 70; a shadow offset of 10 points shows in the
  // 10 rows beyond one edge, painted by the parent since Qt clips the child.
  struct Case {
    bool flipped;
    double offsetHeight;
    int shadowRow, clearRow;
  };
  const Case cases[] = {{false, -10, 75, 25}, {false, 10, 25, 75}, {true, -10, 75, 25}, {true, 10, 25, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.flipped ? "flipped" : "unflipped") << " offset " << c.offsetHeight);
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, c.flipped);
    auto card = backedView({30, 30, 40, 40}, blue);
    card->layer()->setCornerRadius(4);
    castsHardShadow(*card, {0, c.offsetHeight});
    root->addSubview(card);
    auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(50, c.shadowRow), black));
    EXPECT_TRUE(paintedNear(frame.pixel(50, c.clearRow), white));
    EXPECT_TRUE(paintedNear(frame.pixel(50, 50), blue)) << "the view paints over its shadow";
  }
}

TEST(Painting, ABlurredShadowFadesAcrossTheEdgeAndFollowsItsColourAndItsView)
{
  // A card from x = 30 to 70 casts a shadow blurred by 8 points beside its left edge.
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto card = backedView({30, 30, 40, 40}, blue);
  card->layer()->setShadowColor(black);
  card->layer()->setShadowOpacity(1);
  card->layer()->setShadowRadius(8);
  root->addSubview(card);
  auto shadeAt = [&](const FrameCapture& frame, int x) { return 1.0 - frame.pixel(x, 50).green; };

  auto frame = FrameCapture::of(*window);
  EXPECT_NEAR(shadeAt(frame, 29), 0.5, 0.15) << "half dark at the edge";
  EXPECT_NEAR(shadeAt(frame, 10), 0.0, 0.02) << "gone three deviations away";
  for (int x = 11; x <= 29; ++x)
    EXPECT_GE(shadeAt(frame, x) + 0.01, shadeAt(frame, x - 1)) << "darkening towards the edge at " << x;
  EXPECT_NEAR(shadeAt(frame, 29), shadeAt(frame, 70), 0.02) << "the same on both sides";

  // Painted again with a new colour, and again after the view grew: never an old shadow.
  card->layer()->setShadowColor(red);
  frame = FrameCapture::of(*window);
  EXPECT_NEAR(frame.pixel(29, 50).red, 1.0, 0.02);
  EXPECT_NEAR(frame.pixel(29, 50).green, 0.5, 0.15);
  card->setFrame({20, 30, 50, 40});
  frame = FrameCapture::of(*window);
  EXPECT_NEAR(frame.pixel(19, 50).green, 0.5, 0.15) << "the shadow moved with the edge";
  EXPECT_NEAR(frame.pixel(29, 50).green, 0.0, 0.02) << "inside the card now";
}

// A view without a layer that fills itself blue.
class BlueView : public NSView {
public:
  using NSView::NSView;
  void draw(NSRect) override
  {
    NSColor::colorWithCGColor(blue)->setFill();
    NSRectFill(bounds());
  }
};

TEST(Painting, AViewsOwnShadowFallsOutsideItInTheUnflippedSenseOfItsOffset)
{
  struct Case {
    bool flipped;
    bool layerBacked; // else the view draws itself and its drawing casts the shadow
    double offsetHeight;
    int shadowRow, clearRow;
  };
  const Case cases[] = {{false, true, -10, 75, 25}, {false, false, 10, 25, 75}, {true, false, -10, 75, 25},
                        {true, true, 10, 25, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.flipped ? "flipped" : "unflipped") << (c.layerBacked ? " layer" : " drawn")
                                      << " offset " << c.offsetHeight);
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, c.flipped);
    auto card = c.layerBacked ? backedView({30, 30, 40, 40}, blue) : make<BlueView>(NSRect{30, 30, 40, 40});
    auto shadow = std::make_shared<NSShadow>();
    shadow->setShadowColor(NSColor::colorWithCGColor(black));
    shadow->setShadowOffset({0, c.offsetHeight});
    card->setShadow(shadow);
    root->addSubview(card);
    auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(50, c.shadowRow), black));
    EXPECT_TRUE(paintedNear(frame.pixel(50, c.clearRow), white));
    EXPECT_TRUE(paintedNear(frame.pixel(50, 50), blue)) << "the view paints over its shadow";
  }
}

TEST(Painting, ALayerBackedViewCastsTheShadowSetOnItsLayerAfterItsOwnShadowObject)
{
  // A plain shadow object first, then the layer's shadow: the layer's is the one cast,
  // 10 points below the card (rows 70 to 80); the plain object alone casts none outside.
  for (bool layerShadow : {true, false}) {
    SCOPED_TRACE(layerShadow ? "the layer's shadow set after" : "the shadow object alone");
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, false);
    auto card = backedView({30, 30, 40, 40}, blue);
    card->setShadow(std::make_shared<NSShadow>());
    if (layerShadow) {
      castsHardShadow(*card, {0, -10});
    }
    root->addSubview(card);
    auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(50, 75), layerShadow ? black : white));
    EXPECT_TRUE(paintedNear(frame.pixel(50, 25), white));
  }
}

TEST(Painting, AShadowWiderThanItsSuperviewSpreadsBesideItUnlessAnAncestorClips)
{
  // A list as wide as the two clear boxes that hold it (x 20 to 80) over a blue page;
  // its shadow falls 6 points to the right, past both boxes, onto the page.
  struct Case {
    const char* what;
    bool masks; // the outer box clips its subviews to its bounds
    int shadowX, pageX;
  };
  const Case cases[] = {{"spread past the boxes", false, 83, 88}, {"clipped by the outer box", true, -1, 83}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, false);
    root->addSubview(backedView({0, 0, 100, 100}, blue));
    auto outer = make<NSView>(NSRect{20, 20, 60, 60});
    if (c.masks) {
      outer->setWantsLayer(true);
      outer->layer()->setMasksToBounds(true);
    }
    auto inner = make<NSView>(NSRect{0, 0, 60, 60});
    auto list = backedView({0, 0, 60, 60}, red);
    castsHardShadow(*list, {6, 0});
    root->addSubview(outer);
    outer->addSubview(inner);
    inner->addSubview(list);
    auto frame = FrameCapture::of(*window);
    if (c.shadowX >= 0) {
      EXPECT_TRUE(paintedNear(frame.pixel(c.shadowX, 50), black)) << "the shadow beside the boxes";
    }
    EXPECT_TRUE(paintedNear(frame.pixel(c.pageX, 50), blue)) << "the page beyond it";
    EXPECT_TRUE(paintedNear(frame.pixel(50, 50), red)) << "the list over its shadow";
    if (c.masks)
      continue;
    // The boxes move: the shadow goes with them, none left behind.
    outer->setFrame({10, 20, 60, 60});
    frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(73, 50), black)) << "the shadow beside the moved boxes";
    EXPECT_TRUE(paintedNear(frame.pixel(80, 50), blue)) << "no shadow where it was";
    // A hidden box hides it; a view laid over the boxes covers it.
    inner->setHidden(true);
    EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(73, 50), blue)) << "hidden with the box";
    inner->setHidden(false);
    EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(73, 50), black)) << "shown again";
    // The outer box cuts the list off above row 30 (a box still growing to its list):
    // the shadow lies beside the part that shows, and nowhere over the page where the
    // list is cut off.
    outer->setFrame({10, 40, 60, 30});
    frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(73, 50), black)) << "beside the part that shows";
    EXPECT_TRUE(paintedNear(frame.pixel(73, 20), blue)) << "none beside the part cut off";
    EXPECT_TRUE(paintedNear(frame.pixel(50, 20), blue)) << "none where the list is cut off";
    EXPECT_TRUE(paintedNear(frame.pixel(50, 50), red)) << "the part of the list that shows";
    root->addSubview(backedView({70, 0, 30, 100}, white));
    EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(73, 50), white)) << "under a view above the boxes";
    // Taken out of the boxes, the list takes its shadow along.
    list->removeFromSuperview();
    EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(50, 50), blue));
    EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(65, 50), blue));
  }
}

TEST(Painting, AShadowHeldAboveItsBoxesGoesWithThemWhateverGoesFirst)
{
  // The list's shadow is held by the window's root, above the two boxes; the list is
  // hidden, shown, hidden again, then the window and the boxes go while the list lives
  // on, and the list goes last.
  for (bool hiddenAtTheEnd : {true, false}) {
    SCOPED_TRACE(hiddenAtTheEnd ? "hidden at the end" : "shown at the end");
    std::shared_ptr<NSView> list = backedView({0, 0, 60, 60}, red);
    {
      auto window = makeTestWindow({100, 100});
      auto root = whiteRoot(window, false);
      auto outer = make<NSView>(NSRect{20, 20, 60, 60});
      auto inner = make<NSView>(NSRect{0, 0, 60, 60});
      castsHardShadow(*list, {6, 0});
      root->addSubview(outer);
      outer->addSubview(inner);
      inner->addSubview(list);
      EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(83, 50), black));
      list->setHidden(true);
      EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(83, 50), white)) << "hidden with its shadow";
      list->setHidden(false);
      EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(83, 50), black)) << "shown with its shadow";
      list->setHidden(hiddenAtTheEnd);
      window->setContentView(nullptr);
    }
    EXPECT_EQ(list->superview(), nullptr) << "the boxes gone";
    list.reset();
  }
}

TEST(Painting, SublayersReachingPastTheBoundsShowOutsideAndPaintOnceInside)
{
  // The view, transparent itself, covers screen rows 30 to 70. A half-transparent red
  // band runs from 10 points beyond its bottom edge (in its own coordinates) to 10
  // points inside it; painted twice anywhere, it would show darker.
  struct Case {
    bool flipped;
    bool masksToBounds;
    int outsideRow, insideRow, otherSideRow;
  };
  const Case cases[] = {{false, false, 75, 65, 25}, {true, false, 25, 35, 75}, {false, true, 75, 65, 25}};
  const CGColor halfRed{1, 0, 0, 0.5};
  const CGColor redOverWhite{1, 0.5, 0.5, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.flipped ? "flipped" : "unflipped") << (c.masksToBounds ? " masked" : ""));
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, false);
    std::shared_ptr<NSView> button =
        c.flipped ? std::static_pointer_cast<NSView>(make<FlippedView>(NSRect{30, 30, 40, 40}))
                  : make<NSView>(NSRect{30, 30, 40, 40});
    button->setWantsLayer(true);
    button->layer()->setMasksToBounds(c.masksToBounds);
    auto band = std::make_shared<CAShapeLayer>();
    band->setPath(CGPath::rect({10, -10, 20, 20}));
    band->setFillColor(halfRed);
    button->layer()->addSublayer(band);
    root->addSubview(button);
    auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(50, c.outsideRow), c.masksToBounds ? white : redOverWhite));
    EXPECT_TRUE(paintedNear(frame.pixel(50, c.insideRow), redOverWhite));
    EXPECT_TRUE(paintedNear(frame.pixel(50, c.otherSideRow), white));
  }
}

TEST(Painting, ARingStrokedAlongAButtonsEdgeShowsItsOuterHalfAllAround)
{
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto button = backedView({30, 30, 40, 40}, blue);
  auto ring = std::make_shared<CAShapeLayer>();
  ring->setPath(CGPath::rect({0, 0, 40, 40})); // along the edge: the outer half of the line lies outside
  ring->setFillColor(std::nullopt);
  ring->setStrokeColor(red);
  ring->setLineWidth(8);
  button->layer()->addSublayer(ring);
  root->addSubview(button);
  auto frame = FrameCapture::of(*window);
  for (auto [x, y] : {std::pair{50, 27}, {50, 73}, {27, 50}, {73, 50}})
    EXPECT_TRUE(paintedNear(frame.pixel(x, y), red)) << x << ", " << y;
  EXPECT_TRUE(paintedNear(frame.pixel(50, 50), blue));
  EXPECT_TRUE(paintedNear(frame.pixel(50, 22), white));

  button->setHidden(true);
  EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(50, 27), white)) << "a hidden view's ring is gone too";
}

TEST(Painting, RoundedBackgroundsOfEqualLayersPaintAlikeWhereverTheyAre)
{
  // Equal rounded layers share one rasterised fill; each must still land at its own
  // place, with its own colour.
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto first = backedView({0, 0, 40, 40}, red);
  auto second = backedView({50, 50, 40, 40}, red);
  auto third = backedView({50, 0, 40, 40}, blue);
  for (const auto& view : {first, second, third}) {
    view->layer()->setCornerRadius(10);
    root->addSubview(view);
  }
  auto frame = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(frame.pixel(20, 80), red));
  EXPECT_TRUE(paintedNear(frame.pixel(70, 30), red));
  EXPECT_TRUE(paintedNear(frame.pixel(70, 80), blue));
  EXPECT_TRUE(paintedNear(frame.pixel(51, 51), white)) << "corner of the second stays round";
  EXPECT_TRUE(paintedNear(frame.pixel(1, 61), white)) << "corner of the first stays round";
}

TEST(Painting, ATransformAnimationMovesTheWholeSubtreeAndLeavesTheLiveChildrenAfterwards)
{
  // The view spans x 20 to 80 with a blue child over its left half; its layer slides
  // 20 points right, within the view's own rectangle.
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto view = backedView({20, 20, 60, 60}, red);
  root->addSubview(view);
  view->addSubview(backedView({0, 0, 30, 60}, blue));
  auto slide = std::make_shared<CABasicAnimation>("transform.translation.x");
  slide->setFromValue(0.0);
  slide->setToValue(40.0);
  slide->setDuration(1);
  view->layer()->add(slide, "slide");

  VirtualScheduler::current().advance(0.5);
  auto moving = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(moving.pixel(25, 50), white)) << "nothing left where the child was";
  EXPECT_TRUE(paintedNear(moving.pixel(45, 50), blue)) << "the child moved with its parent";
  EXPECT_TRUE(paintedNear(moving.pixel(75, 50), red));

  VirtualScheduler::current().advance(1);
  auto still = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(still.pixel(25, 50), blue)) << "the live child is back in place";
  EXPECT_TRUE(paintedNear(still.pixel(65, 50), red));
}

// A layer scaled up about its corner and moved back by half its size swells around its
// centre: what reaches past the view's rectangle is painted too, not cut off.
TEST(Painting, AScaleAnimationPaintsTheViewBeyondItsRectangle)
{
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto dot = backedView({40, 40, 20, 20}, red);
  root->addSubview(dot);
  auto grow = std::make_shared<CABasicAnimation>("transform.scale");
  grow->setFromValue(2.0);
  grow->setToValue(2.0);
  grow->setDuration(1);
  auto shift = std::make_shared<CABasicAnimation>("transform.translation.x");
  shift->setFromValue(-10.0);
  shift->setToValue(-10.0);
  shift->setDuration(1);
  auto lift = std::make_shared<CABasicAnimation>("transform.translation.y");
  lift->setFromValue(-10.0);
  lift->setToValue(-10.0);
  lift->setDuration(1);
  dot->layer()->add(grow, "grow");
  dot->layer()->add(shift, "shift");
  dot->layer()->add(lift, "lift");

  VirtualScheduler::current().advance(0.5);
  auto swollen = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(swollen.pixel(50, 50), red)) << "the centre";
  EXPECT_TRUE(paintedNear(swollen.pixel(33, 50), red)) << "left of the view's own rectangle";
  EXPECT_TRUE(paintedNear(swollen.pixel(66, 33), red)) << "right of and above it";
  EXPECT_TRUE(paintedNear(swollen.pixel(25, 50), white)) << "beyond the swollen size";

  VirtualScheduler::current().advance(1);
  auto still = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(still.pixel(33, 50), white)) << "back to its own size";
  EXPECT_TRUE(paintedNear(still.pixel(50, 50), red));
}

} // namespace

namespace {

TEST(Painting, LayerOpacityVeilsTheViewAndItsSubviews)
{
  // Red at 0.3 over white: (1, 0.7, 0.7). A subview of the veiled view is veiled too.
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto veil = backedView({0, 0, 50, 100}, red);
  auto inner = backedView({10, 10, 20, 20}, blue);
  veil->addSubview(inner);
  root->addSubview(veil);
  veil->layer()->setOpacity(0.3f);
  auto frame = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(frame.pixel(40, 50), CGColor{1, 0.7, 0.7, 1}));
  EXPECT_TRUE(paintedNear(frame.pixel(20, 80), CGColor{0.7, 0.7, 1, 1})) << "the subview under the same veil";
  EXPECT_TRUE(paintedNear(frame.pixel(75, 50), white));

  // An animated opacity paints its presentation value: halfway from 1 to 0.3 is 0.65.
  auto fade = std::make_shared<CABasicAnimation>("opacity");
  fade->setFromValue(1.0);
  fade->setToValue(0.3);
  fade->setDuration(1);
  veil->layer()->add(fade, "fade");
  VirtualScheduler::current().advance(0.5);
  EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(40, 50), CGColor{1, 0.35, 0.35, 1}));
  VirtualScheduler::current().advance(0.6);
  EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(40, 50), CGColor{1, 0.7, 0.7, 1})) << "the model value after";

  // The view's alpha multiplies with its layer's opacity.
  veil->setAlphaValue(0.5);
  EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(40, 50), CGColor{1, 0.85, 0.85, 1}));
}

// Counts its drawing; fills itself with its colour.
class CountingView : public NSView {
public:
  using NSView::NSView;
  CGColor color = blue;
  int draws = 0;
  void draw(NSRect) override
  {
    ++draws;
    NSColor::colorWithCGColor(color)->setFill();
    NSRectFill(bounds());
  }
};

TEST(Painting, AFadeDrawsTheSubtreeOnceAndAgainOnlyWhenSomethingInItChanges)
{
  // A cross-fade changes the alpha every frame; what the faded views draw is the same,
  // and drawing it all again every frame kept the main thread busy for the whole fade.
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto veil = backedView({0, 0, 100, 100}, white);
  auto inner = make<CountingView>(NSRect{10, 10, 20, 20});
  veil->addSubview(inner);
  root->addSubview(veil);
  veil->setAlphaValue(0.5);
  (void)FrameCapture::of(*window);
  const int first = inner->draws;
  ASSERT_GE(first, 1);
  for (double alpha : {0.6, 0.7, 0.8})
    veil->setAlphaValue(alpha);
  auto frame = FrameCapture::of(*window);
  EXPECT_EQ(inner->draws, first) << "only the alpha changed";
  EXPECT_TRUE(paintedNear(frame.pixel(20, 80), CGColor{0.2, 0.2, 1, 1})) << "blue at 0.8 over white";

  inner->color = red;
  inner->setNeedsDisplay(true);
  frame = FrameCapture::of(*window);
  EXPECT_GT(inner->draws, first);
  EXPECT_TRUE(paintedNear(frame.pixel(20, 80), CGColor{1, 0.2, 0.2, 1})) << "a subview drawn anew shows";

  inner->setFrameOrigin({60, 60});
  frame = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(frame.pixel(20, 80), white)) << "a subview moved away leaves its old place";
  EXPECT_TRUE(paintedNear(frame.pixel(70, 30), CGColor{1, 0.2, 0.2, 1})) << "and shows at its new one";

  inner->setHidden(true);
  EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(70, 30), white)) << "a subview hidden goes";

  veil->setAlphaValue(1);
  inner->setHidden(false);
  EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(70, 30), red)) << "opaque again, the live subviews show";
}

TEST(Painting, AFadeInsideAFadeDrawsOnlyWhatChangedAgain)
{
  // A screen fading in whose content cross-fades too: each frame of the inner fade
  // changed what the outer one shows, and everything in the outer one was drawn again.
  auto window = makeTestWindow({100, 100});
  auto root = whiteRoot(window, false);
  auto outer = make<CountingView>(NSRect{0, 0, 100, 100});
  outer->color = white;
  auto side = make<CountingView>(NSRect{0, 0, 30, 100});
  side->color = red;
  auto inner = backedView({30, 0, 70, 100}, white);
  auto content = make<CountingView>(NSRect{10, 10, 50, 50});
  inner->addSubview(content);
  outer->addSubview(side);
  outer->addSubview(inner);
  root->addSubview(outer);
  outer->setAlphaValue(0.5);
  inner->setAlphaValue(0.5);
  (void)FrameCapture::of(*window);
  const int outerDraws = outer->draws, sideDraws = side->draws, contentDraws = content->draws;
  ASSERT_GE(sideDraws, 1);
  FrameCapture frame = FrameCapture::of(*window);
  for (double alpha : {0.6, 0.7, 0.8}) {
    inner->setAlphaValue(alpha);
    frame = FrameCapture::of(*window);
  }
  EXPECT_EQ(side->draws, sideDraws) << "the sibling of the inner fade";
  EXPECT_EQ(outer->draws, outerDraws) << "the outer view itself";
  EXPECT_EQ(content->draws, contentDraws) << "what the inner fade shows";
  // At 0.5 over white: red (1, 0.5, 0.5); blue at 0.8 over white, (0.2, 0.2, 1), halfway to white.
  EXPECT_TRUE(paintedNear(frame.pixel(15, 50), CGColor{1, 0.5, 0.5, 1})) << "the sibling";
  EXPECT_TRUE(paintedNear(frame.pixel(60, 70), CGColor{0.6, 0.6, 1, 1})) << "the inner fade at its latest alpha";

  outer->setAlphaValue(0.5);
  (void)FrameCapture::of(*window);
  content->color = red;
  content->setNeedsDisplay(true);
  inner->setAlphaValue(1);
  frame = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(frame.pixel(60, 70), CGColor{1, 0.5, 0.5, 1})) << "a change inside the inner fade shows";
  outer->setAlphaValue(1);
  frame = FrameCapture::of(*window);
  EXPECT_TRUE(paintedNear(frame.pixel(60, 70), red)) << "opaque, the live views";
  EXPECT_TRUE(paintedNear(frame.pixel(15, 50), red));
}

TEST(Painting, MasksToBoundsClipsSubviewsAndDrawingToTheRoundedCorners)
{
  for (bool drawsItself : {false, true}) {
    SCOPED_TRACE(drawsItself ? "the view's own drawing" : "a subview");
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, false);
    std::shared_ptr<NSView> card;
    if (drawsItself) {
      card = make<BlueView>(NSRect{20, 20, 60, 60});
      card->setWantsLayer(true);
    } else {
      card = backedView({20, 20, 60, 60}, white);
      card->addSubview(backedView({0, 0, 60, 60}, blue));
    }
    card->layer()->setCornerRadius(20);
    card->layer()->setMasksToBounds(true);
    root->addSubview(card);
    auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(50, 50), blue));
    EXPECT_TRUE(paintedNear(frame.pixel(50, 21), blue)) << "the straight part of the top edge";
    for (auto [x, y] : {std::pair{21, 21}, {78, 21}, {21, 78}, {78, 78}})
      EXPECT_TRUE(paintedNear(frame.pixel(x, y), white)) << "corner at " << x << ", " << y;
  }
}

} // namespace

#include "platform/appkit/views/detail/NativeHostView.h"

#include <QWidget>

namespace {

TEST(Painting, AShadowFallsOverTheSiblingsBelowTheViewNativeWidgetsIncluded)
{
  for (bool native : {false, true}) {
    SCOPED_TRACE(native ? "a native widget below" : "a layer-backed view below");
    auto window = makeTestWindow({100, 100});
    auto root = whiteRoot(window, false);
    // Below: the lower half, blue. Above it: a card whose shadow falls 10 points down
    // onto the blue half.
    std::shared_ptr<NSView> below;
    if (native) {
      auto content = std::make_unique<QWidget>();
      content->setAutoFillBackground(true);
      QPalette palette = content->palette();
      palette.setColor(QPalette::Window, Qt::blue);
      content->setPalette(palette);
      below = make<detail::NativeHostView>(NSRect{0, 0, 100, 50}, std::move(content));
    } else {
      below = backedView({0, 0, 100, 50}, blue);
    }
    root->addSubview(below);
    auto card = backedView({30, 50, 40, 30}, red);
    castsHardShadow(*card, {0, -10});
    root->addSubview(card);
    auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(paintedNear(frame.pixel(50, 55), black)) << "the shadow over the view below";
    EXPECT_TRUE(paintedNear(frame.pixel(50, 65), blue)) << "beyond the shadow";
    EXPECT_TRUE(paintedNear(frame.pixel(50, 35), red)) << "the card over its own shadow";
    // A view above the card covers the card's shadow.
    root->addSubview(backedView({0, 0, 100, 48}, white));
    EXPECT_TRUE(paintedNear(FrameCapture::of(*window).pixel(50, 55), white));
  }
}

} // namespace
