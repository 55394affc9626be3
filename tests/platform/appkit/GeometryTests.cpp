#include "KitTestSupport.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSViewSizeLimits.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <gtest/gtest.h>

namespace {

using detail::Geometry;

TEST(Geometry, FrameToWidgetTable)
{
  struct Case {
    const char* name;
    NSRect frame;
    NSRect superBounds;
    bool superFlipped;
    QRectF expected;
  };
  const Case cases[] = {
      {"unflipped: distance from the bottom", {10, 20, 30, 40}, {0, 0, 200, 100}, false, {10, 40, 30, 40}},
      {"flipped: distance from the top", {10, 20, 30, 40}, {0, 0, 200, 100}, true, {10, 20, 30, 40}},
      {"unflipped and scrolled up by 50", {10, 20, 30, 40}, {0, 50, 200, 100}, false, {10, 90, 30, 40}},
      {"flipped and scrolled down by 50", {10, 70, 30, 40}, {5, 50, 200, 100}, true, {5, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Geometry::widgetRect(c.frame, c.superBounds, c.superFlipped), c.expected);
  }
}

TEST(Geometry, ScreenRectanglesAcrossSeveralScreens)
{
  // Primary 1920x1080; a second screen to its right, taller, its top at Qt's y = -200.
  const CGFloat primaryHeight = 1080;
  struct Case {
    QRectF qt;
    NSRect appKit;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
      {{100, 50, 300, 200}, {100, 830, 300, 200}},
      {{1920, -200, 1280, 1440}, {1920, -160, 1280, 1440}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Geometry::screenRect(c.qt, primaryHeight), c.appKit);
    EXPECT_EQ(Geometry::qtScreenRect(c.appKit, primaryHeight), c.qt);
  }
}

TEST(Geometry, WindowPlacedOnTheScreenFromTheBottomLeft)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 1}});
  auto window = make<NSWindow>(NSRect{100, 50, 300, 200});
  EXPECT_EQ(window->host().geometry(), QRect(100, 800 - 250, 300, 200));
}

TEST(NSViewConversion, PointsBetweenFlippedUnflippedAndScrolledViews)
{
  auto window = makeTestWindow({400, 300});
  auto plain = make<NSView>(NSRect{50, 40, 200, 100});
  auto flipped = make<FlippedView>(NSRect{10, 10, 100, 60});
  auto scrolled = make<NSView>(NSRect{0, 0, 80, 30});
  window->contentView()->addSubview(plain);
  plain->addSubview(flipped);
  flipped->addSubview(scrolled);
  scrolled->setBoundsOrigin({0, 100});

  struct Case {
    const char* name;
    NSView* view;
    NSPoint local;
    NSPoint inWindow;
  };
  const Case cases[] = {
      {"unflipped child", plain.get(), {0, 0}, {50, 40}},
      {"flipped origin is its top left", flipped.get(), {0, 0}, {60, 110}},
      {"flipped y grows down", flipped.get(), {5, 20}, {65, 90}},
      // scrolled sits at the top of its flipped parent; its bounds start at y = 100.
      {"scrolled bounds origin", scrolled.get(), {0, 100}, {60, 80}},
      {"scrolled point above origin", scrolled.get(), {10, 110}, {70, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.view->convertTo(c.local, nullptr), c.inWindow);
    EXPECT_EQ(c.view->convertFrom(c.inWindow, nullptr), c.local);
  }
  EXPECT_EQ(scrolled->convertTo(NSPoint{0, 100}, flipped.get()), (NSPoint{0, 30}));
  EXPECT_EQ(flipped->convertFrom(NSRect{0, 0, 10, 10}, plain.get()), (NSRect{-10, 60, 10, 10}));
}

TEST(NSView, UnflippedChildKeepsItsDistanceFromTheBottomWhenTheSuperviewGrows)
{
  auto window = makeTestWindow({400, 300});
  auto parent = make<NSView>(NSRect{0, 0, 200, 100});
  auto child = make<NSView>(NSRect{10, 10, 20, 20});
  window->contentView()->addSubview(parent);
  parent->addSubview(child);
  parent->setFrameSize({200, 300});
  EXPECT_EQ(child->frame(), (NSRect{10, 10, 20, 20}));
  EXPECT_EQ(child->widget().geometry(), QRect(10, 270, 20, 20));

  child->setAutoresizingMask({NSAutoresizingMaskOptions::minYMargin});
  parent->setFrameSize({200, 400});
  EXPECT_EQ(child->frame(), (NSRect{10, 110, 20, 20}));
}

TEST(NSView, NoWidgetIsLargerThanTheLargestFrameDimension)
{
  auto view = make<NSView>(NSRect{0, 0, 10, NSViewLargestFrameDimension});
  EXPECT_EQ(view->widget().height(), int(NSViewLargestFrameDimension));
  view->setFrameSize({10, NSViewLargestFrameDimension * 2});
  EXPECT_EQ(view->frame().height(), NSViewLargestFrameDimension * 2);
  EXPECT_EQ(view->widget().height(), int(NSViewLargestFrameDimension)) << "drawn at the largest size";
}

TEST(NSView, HitTestFindsTheTopmostVisibleView)
{
  auto window = makeTestWindow({400, 300});
  auto below = make<NSView>(NSRect{0, 0, 100, 100});
  auto above = make<NSView>(NSRect{50, 50, 100, 100});
  window->contentView()->addSubview(below);
  window->contentView()->addSubview(above);
  EXPECT_EQ(window->contentView()->hitTest({60, 60}), above.get());
  EXPECT_EQ(window->contentView()->hitTest({10, 10}), below.get());
  above->setHidden(true);
  EXPECT_EQ(window->contentView()->hitTest({60, 60}), below.get());
  window->contentView()->addSubview(above, NSWindowOrderingMode::below, below);
  above->setHidden(false);
  EXPECT_EQ(window->contentView()->hitTest({60, 60}), below.get());
}

TEST(NSView, SubviewsOutliveARemovedSuperviewWithTheirWidgets)
{
  auto child = make<NSView>(NSRect{0, 0, 10, 10});
  {
    auto parent = make<NSView>(NSRect{0, 0, 100, 100});
    parent->addSubview(child);
  }
  EXPECT_EQ(child->superview(), nullptr);
  EXPECT_EQ(child->widget().parentWidget(), nullptr);
  child->setFrameSize({20, 20}); // touching the widget must be safe
}

} // namespace

namespace {

// Stand-ins for the scroll views built later: a scroll view whose clip view moves its
// bounds origin to scroll.
class FakeScrollView : public NSView {
public:
  using NSView::NSView;
  bool isScrollView() const override { return true; }
};

class FakeClipView : public FlippedView {
public:
  using FlippedView::FlippedView;
  bool isClipView() const override { return true; }
  void scrollTo(NSPoint origin) override
  {
    ++scrolls;
    NSView::scrollTo(origin);
  }
  int scrolls = 0;
};

TEST(NSViewScrolling, EnclosingScrollViewScrollAndScrollToVisible)
{
  auto window = makeTestWindow({400, 300});
  auto scrollView = make<FakeScrollView>(NSRect{0, 0, 200, 100});
  auto clip = make<FakeClipView>(NSRect{0, 0, 200, 100});
  auto document = make<FlippedView>(NSRect{0, 0, 200, 1000});
  auto row = make<NSView>(NSRect{0, 500, 200, 20});
  window->contentView()->addSubview(scrollView);
  scrollView->addSubview(clip);
  clip->addSubview(document);
  document->addSubview(row);
  EXPECT_EQ(row->enclosingScrollView(), scrollView);
  EXPECT_EQ(scrollView->enclosingScrollView(), nullptr) << "its own ancestors only";
  EXPECT_EQ(window->contentView()->enclosingScrollView(), nullptr);

  document->scroll({0, 300});
  EXPECT_EQ(clip->bounds().origin, (NSPoint{0, 300}));

  // Already visible: nothing moves.
  EXPECT_FALSE(document->scrollToVisible({0, 320, 10, 10}));
  EXPECT_EQ(clip->scrolls, 1);
  // Below the visible part: it comes up just far enough, its bottom at the bottom.
  EXPECT_TRUE(row->scrollToVisible(row->bounds()));
  EXPECT_EQ(clip->bounds().origin, (NSPoint{0, 420}));
  // Above: its top at the top.
  EXPECT_TRUE(document->scrollToVisible({0, 100, 200, 20}));
  EXPECT_EQ(clip->bounds().origin, (NSPoint{0, 100}));
  // Larger than the visible part: its origin shows.
  EXPECT_TRUE(document->scrollToVisible({0, 600, 200, 400}));
  EXPECT_EQ(clip->bounds().origin, (NSPoint{0, 600}));
  // Without a clip view nothing scrolls.
  EXPECT_FALSE(window->contentView()->scrollToVisible({0, 0, 10, 10}));
}

} // namespace
