#include "KitTestSupport.h"

#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/ScaledToFillImageView.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/detail/BackdropBlur.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/Published.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Shelf : public ObservableObject {
public:
  Published<std::string> title{this, "Favorites"};
};

// Shows the shelf's title in a label; updates in place unless told to remake.
class ShelfView : public DeclarativeView {
public:
  explicit ShelfView(std::shared_ptr<Shelf> shelf) : shelf_(std::move(shelf)) {}

  std::shared_ptr<NSView> makeView(HostingContext& context) override
  {
    ++made;
    context.observe(*shelf_);
    environments.push_back(context.environment());
    currentIsDark.push_back(NSAppearance::current()->isDark());
    auto label = NSTextField::labelWithString(shelf_->title.value());
    return label;
  }
  bool updateView(NSView& view, HostingContext& context) override
  {
    environments.push_back(context.environment());
    currentIsDark.push_back(NSAppearance::current()->isDark());
    if (remakes)
      return false;
    ++updated;
    static_cast<NSTextField&>(view).setStringValue(shelf_->title.value());
    return true;
  }

  std::shared_ptr<Shelf> shelf_;
  int made = 0;
  std::vector<bool> currentIsDark; // the current drawing appearance at each make or update
  int updated = 0;
  bool remakes = false;
  std::vector<EnvironmentValues> environments;
};

std::string shown(NSHostingView& host) { return static_cast<NSTextField&>(*host.hostedView()).stringValue(); }

TEST(NSHostingView, TheRootsViewFillsTheHost)
{
  auto shelf = std::make_shared<Shelf>();
  auto root = std::make_shared<ShelfView>(shelf);
  auto controller = make<NSHostingController>(root);
  auto host = std::dynamic_pointer_cast<NSHostingView>(controller->view());
  ASSERT_TRUE(host);
  EXPECT_EQ(controller->rootView(), root);
  EXPECT_EQ(root->made, 1);
  EXPECT_EQ(host->hostedView()->superview(), host);
  EXPECT_EQ(shown(*host), "Favorites");
  host->setFrame({0, 0, 220, 40});
  EXPECT_EQ(host->hostedView()->frame(), NSMakeRect(0, 0, 220, 40));
}

TEST(NSHostingView, AnObservedChangeUpdatesOnTheNextTurnOnceStored)
{
  auto shelf = std::make_shared<Shelf>();
  auto root = std::make_shared<ShelfView>(shelf);
  auto host = make<NSHostingView>(root);
  shelf->title = "Recently read";
  shelf->title = "Wish list";
  EXPECT_EQ(shown(*host), "Favorites") << "not while the change is being made";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(shown(*host), "Wish list");
  EXPECT_EQ(root->updated, 1) << "two changes in one turn, one update";
  EXPECT_EQ(root->made, 1);

  root->remakes = true;
  auto before = host->hostedView();
  shelf->title = "Classics";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_NE(host->hostedView(), before) << "a root that cannot update is made anew";
  EXPECT_EQ(before->superview(), nullptr);
  EXPECT_EQ(shown(*host), "Classics");
  EXPECT_EQ(root->made, 2);
  shelf->title = "Poetry";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(root->made, 3) << "the old observation went with the old view; one remake";
}

TEST(NSHostingView, AGoneHostIgnoresLaterChanges)
{
  auto shelf = std::make_shared<Shelf>();
  auto root = std::make_shared<ShelfView>(shelf);
  auto host = make<NSHostingView>(root);
  shelf->title = "Poetry";
  host.reset();
  VirtualScheduler::current().runUntilIdle();
  shelf->title = "Drama";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(root->updated, 0);
}

TEST(NSHostingView, TheEnvironmentFollowsAppearanceAndTextSize)
{
  auto root = std::make_shared<ShelfView>(std::make_shared<Shelf>());
  auto host = make<NSHostingView>(root);
  auto window = makeTestWindow();
  window->contentView()->addSubview(host);
  ASSERT_EQ(root->environments.size(), 1u);
  EXPECT_EQ(root->environments[0].colorScheme, ColorScheme::light);
  EXPECT_EQ(root->environments[0].sizeCategory, ContentSizeCategory::large);
  EXPECT_EQ(ScaledMetric(22).value(root->environments[0]), 22);

  host->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(root->environments.size(), 2u);
  EXPECT_EQ(root->environments[1].colorScheme, ColorScheme::dark);
  // What the body tints or colours in the update resolves in the host's look too, not in
  // the light one of the application.
  EXPECT_TRUE(root->currentIsDark[1]);

  NSPlatformSettings::shared().setTextSizeFactor(21.0 / 17);
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(root->environments.size(), 3u);
  EXPECT_EQ(root->environments[2].sizeCategory, ContentSizeCategory::extraExtraLarge);
  EXPECT_NEAR(ScaledMetric(17).value(root->environments[2]), 21, 1e-9);
  NSPlatformSettings::shared().setDoubleClickInterval(0.4);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(root->environments.size(), 3u) << "other settings leave the view alone";
}

TEST(EnvironmentValues, TheNearestTextSizeStepIsTheCategory)
{
  EXPECT_EQ(EnvironmentValues::category(1.0), ContentSizeCategory::large);
  EXPECT_EQ(EnvironmentValues::category(0.5), ContentSizeCategory::extraSmall);
  EXPECT_EQ(EnvironmentValues::category(1.1), ContentSizeCategory::extraLarge);
  EXPECT_EQ(EnvironmentValues::category(3), ContentSizeCategory::extraExtraExtraLarge);
}

bool nearColor(const CGColor& a, const CGColor& b)
{
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) < 0.12;
}

TEST(ShapeView, DrawsRoundedRectanglesRingsAndCapsules)
{
  const CGColor blue{0, 0, 1, 1}, red{1, 0, 0, 1};
  auto card = make<ShapeView>(NSRect{0, 0, 100, 40}, ShapeView::Kind::roundedRectangle, 20);
  card->setFillColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  card->setStrokeColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
  card->setLineWidth(2);
  auto frame = FrameCapture::of(*card);
  EXPECT_TRUE(nearColor(frame.pixel(50, 20), red));
  EXPECT_TRUE(nearColor(frame.pixel(50, 0), blue)) << "the outline on the edge";
  EXPECT_EQ(frame.pixel(1, 1).alpha, 0) << "the corner is round";

  auto ring = make<ShapeView>(NSRect{0, 0, 24, 24}, ShapeView::Kind::circle);
  ring->setStrokeColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
  ring->setLineWidth(3);
  ring->setStrokesInside(true);
  frame = FrameCapture::of(*ring);
  EXPECT_TRUE(nearColor(frame.pixel(12, 1), blue)) << "the whole line inside the bounds";
  EXPECT_EQ(frame.pixel(12, 12).alpha, 0) << "a ring is hollow";

  auto pill = make<ShapeView>(NSRect{0, 0, 80, 20}, ShapeView::Kind::capsule);
  pill->setFillColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  frame = FrameCapture::of(*pill);
  EXPECT_TRUE(nearColor(frame.pixel(40, 10), red));
  EXPECT_TRUE(nearColor(frame.pixel(10, 10), red));
  EXPECT_EQ(frame.pixel(1, 1).alpha, 0) << "the ends are half circles";
}

TEST(ScaledToFillImageView, CoversTheFrameWithTheAspectKept)
{
  struct Case {
    const char* name;
    NSSize image;
    NSRect area;
    NSRect drawn;
  };
  const Case cases[] = {
      {"wider", {200, 100}, {0, 0, 100, 100}, {-50, 0, 200, 100}},
      {"taller", {100, 400}, {10, 10, 120, 160}, {10, -150, 120, 480}},
      {"same aspect", {55, 73}, {0, 0, 110, 146}, {0, 0, 110, 146}},
      {"smaller and wider", {20, 10}, {0, 0, 30, 30}, {-15, 0, 60, 30}},
  };
  for (const auto& c : cases) {
    const NSRect drawn = ScaledToFillImageView::fillRect(c.image, c.area);
    EXPECT_NEAR(drawn.minX(), c.drawn.minX(), 0.01) << c.name;
    EXPECT_NEAR(drawn.minY(), c.drawn.minY(), 0.01) << c.name;
    EXPECT_NEAR(drawn.width(), c.drawn.width(), 0.01) << c.name;
    EXPECT_NEAR(drawn.height(), c.drawn.height(), 0.01) << c.name;
  }
  EXPECT_EQ(ScaledToFillImageView::fillRect({0, 10}, {0, 0, 40, 40}).width(), 0) << "an empty image draws nothing";
}

TEST(ScaledToFillImageView, CutsOffWhatOverflowsAndRoundsItsCorners)
{
  // Red left half, blue right half, twice as wide as high.
  auto picture = std::make_shared<NSImage>(NSSize{200, 100});
  picture->lockFocus();
  NSColor::colorWithSRGBRed(1, 0, 0, 1)->setFill();
  NSBezierPath::bezierPathWithRect({0, 0, 100, 100}).fill();
  NSColor::colorWithSRGBRed(0, 0, 1, 1)->setFill();
  NSBezierPath::bezierPathWithRect({100, 0, 100, 100}).fill();
  picture->unlockFocus();

  auto window = makeTestWindow({100, 100});
  auto cover = make<ScaledToFillImageView>(NSRect{20, 20, 50, 50});
  window->contentView()->addSubview(cover);
  cover->setImage(picture);
  cover->setCornerRadius(10);
  const CGColor red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  auto frame = FrameCapture::of(*cover);
  EXPECT_TRUE(nearColor(frame.pixel(12, 25), red)) << "the middle of the picture fills the frame";
  EXPECT_TRUE(nearColor(frame.pixel(38, 25), blue));
  EXPECT_TRUE(nearColor(frame.pixel(12, 2), red)) << "the full height shows";
  EXPECT_EQ(frame.pixel(1, 1).alpha, 0) << "the corner is cut round";
  frame = FrameCapture::of(*window);
  EXPECT_FALSE(nearColor(frame.pixel(15, 50), red)) << "nothing is drawn left of the frame";
  EXPECT_FALSE(nearColor(frame.pixel(75, 50), blue)) << "nor right of it";
}

TEST(Declarative, HoverHelpAndHidingFromAssistiveTechnologies)
{
  auto window = makeTestWindow({200, 100});
  auto button = make<NSView>(NSRect{10, 10, 50, 30});
  window->contentView()->addSubview(button);
  std::vector<bool> hovers;
  Declarative::onHover(*button, [&](bool hovering) { hovers.push_back(hovering); });
  Declarative::help(*button, "Close");
  window->makeKeyAndOrderFront({});
  TestEvents::moveMouse(*button, {20, 20});
  TestEvents::moveMouse(*window, {150, 80});
  EXPECT_EQ(hovers, (std::vector<bool>{true, false}));
  EXPECT_EQ(button->toolTip(), "Close");

  auto picture = make<NSView>(NSRect{100, 10, 50, 50});
  auto caption = NSTextField::labelWithString("Banner");
  picture->addSubview(caption);
  window->contentView()->addSubview(picture);
  EXPECT_EQ(window->accessibilityChildren().size(), 1u);
  Declarative::accessibilityHidden(*picture);
  EXPECT_TRUE(window->accessibilityChildren().empty());
}

TEST(Declarative, AnimatesAValueWithAnEaseInOutCurve)
{
  auto view = make<NSView>(NSRect{0, 0, 10, 10});
  CGFloat ring = 0;
  view->registerAnimatableKey("ringAlpha", [&] { return ring; }, [&](CGFloat value) { ring = value; });
  Declarative::animateEaseInOut(view, "ringAlpha", 1);
  auto& clock = VirtualScheduler::current();
  clock.advance(0.125);
  const CGFloat quarter = ring;
  clock.advance(0.125);
  EXPECT_GT(quarter, 0);
  EXPECT_LT(quarter, 0.2) << "slow at the start";
  EXPECT_GT(ring, 0.35);
  EXPECT_LT(ring, 0.6);
  clock.advance(0.3);
  EXPECT_EQ(ring, 1);
}

TEST(BackdropBlur, ABlurredOverlaySoftensWhatLiesBehindIt)
{
  auto window = makeTestWindow({200, 100});
  auto root = make<FlippedView>(NSRect{0, 0, 200, 100});
  window->setContentView(root);
  // Behind: black on the left half, white on the right.
  auto left = make<ShapeView>(NSRect{0, 0, 100, 100}, ShapeView::Kind::rectangle);
  left->setFillColor(NSColor::colorWithSRGBRed(0, 0, 0, 1));
  auto right = make<ShapeView>(NSRect{100, 0, 100, 100}, ShapeView::Kind::rectangle);
  right->setFillColor(NSColor::colorWithSRGBRed(1, 1, 1, 1));
  root->addSubview(left);
  root->addSubview(right);
  auto overlay = make<NSView>(NSRect{0, 0, 200, 100});
  overlay->setWantsLayer(true);
  root->addSubview(overlay);
  window->makeKeyAndOrderFront({});

  auto edge = [&] { return FrameCapture::of(*window).pixel(97, 50).red; };
  EXPECT_LT(edge(), 0.05) << "no filter: the edge stays sharp";
  overlay->setLayerUsesCoreImageFilters(true);
  ASSERT_TRUE(overlay->layer()->backgroundFilters()) << "a list to add filters to";
  CIFilter blur("CIGaussianBlur");
  blur.setDefaults();
  blur.setValue(4.0, kCIInputRadiusKey);
  auto filters = *overlay->layer()->backgroundFilters();
  filters.push_back(blur);
  overlay->layer()->setBackgroundFilters(filters);
  const CGFloat blurred = edge();
  EXPECT_GT(blurred, 0.1) << "light from the right half bleeds across the edge";
  EXPECT_LT(blurred, 0.5);
  EXPECT_LT(FrameCapture::of(*window).pixel(20, 50).red, 0.05) << "far from the edge nothing changes";
}

TEST(BackdropBlur, IsCloseToAGaussian)
{
  QImage image(41, 1, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setPixel(20, 0, qRgba(255, 255, 255, 255));
  QImage tall = image.scaled(41, 41);
  tall.fill(Qt::transparent);
  for (int y = 0; y < 41; ++y)
    tall.setPixel(20, y, qRgba(255, 255, 255, 255));
  detail::BackdropBlur::blur(tall, 4);
  // A line blurred with sigma 4: its profile falls to about 61 % one sigma out.
  const double centre = qAlpha(tall.pixel(20, 20));
  const double oneSigma = qAlpha(tall.pixel(24, 20));
  EXPECT_NEAR(oneSigma / centre, 0.61, 0.12);
  EXPECT_LT(qAlpha(tall.pixel(34, 20)), 3) << "nothing far out";
}

} // namespace
