#include "KitTestSupport.h"

#include "platform/appkit/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

namespace {

const CGColor red{1, 0, 0, 1};
const CGColor blue{0, 0, 1, 1};
const CGColor white{1, 1, 1, 1};

::testing::AssertionResult near(const CGColor& actual, const CGColor& expected)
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
  EXPECT_TRUE(near(frame.pixel(50, 50), red)) << "background";
  EXPECT_TRUE(near(frame.pixel(50, 11), blue)) << "border on the top edge, inside the bounds";
  EXPECT_TRUE(near(frame.pixel(50, 88), blue)) << "border on the bottom edge";
  EXPECT_TRUE(near(frame.pixel(11, 11), white)) << "rounded corner leaves the parent showing";
  EXPECT_TRUE(near(frame.pixel(5, 50), white)) << "outside the view";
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
    EXPECT_TRUE(near(frame.pixel(20, c.redRow), red));
    EXPECT_TRUE(near(frame.pixel(20, 100 - c.redRow), white));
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

TEST(Painting, HiddenViewsPaintNothing)
{
  auto window = makeTestWindow({100, 100});
  auto root = backedView({0, 0, 100, 100}, white);
  window->setContentView(root);
  auto box = backedView({0, 0, 100, 100}, red);
  root->addSubview(box);
  box->setHidden(true);
  EXPECT_TRUE(near(FrameCapture::of(*window).pixel(50, 50), white));
}

} // namespace
