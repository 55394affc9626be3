#include "KitTestSupport.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class Document : public NSView {
public:
  Document(NSRect frame, bool flipped) : NSView(frame), flipped_(flipped) {}
  bool isFlipped() const override { return flipped_; }

private:
  bool flipped_;
};

// A scroller that takes keyboard focus and scrolls its document a line per arrow key,
// as the kit's scroller does.
class KeyScroller : public NSScroller {
public:
  using NSScroller::NSScroller;
  bool acceptsFirstResponder() const override { return true; }
  void keyDown(const NSEvent& event) override
  {
    auto scrollView = std::dynamic_pointer_cast<NSScrollView>(superview());
    if (!scrollView || event.keyCode() != NSKeyCode::downArrow) {
      NSScroller::keyDown(event);
      return;
    }
    const NSPoint origin = scrollView->contentView()->bounds().origin;
    scrollView->documentView()->scroll({origin.x, origin.y + scrollView->verticalLineScroll()});
  }
};

// A clip view that centres a smaller document, as the kit's centring clip view does.
class CenteringClip : public NSClipView {
public:
  using NSClipView::NSClipView;
  NSRect constrainBoundsRect(NSRect proposed) const override
  {
    NSRect result = NSClipView::constrainBoundsRect(proposed);
    if (auto document = documentView()) {
      if (proposed.width() > document->frame().width())
        result.origin.x = std::floor((proposed.width() - document->frame().width()) * -0.5);
      if (proposed.height() > document->frame().height())
        result.origin.y = std::floor((proposed.height() - document->frame().height()) * -0.5);
    }
    return result;
  }
};

// Records the scroll notifications of one scroll view, in order.
struct NotificationLog {
  NotificationLog(const std::shared_ptr<NSScrollView>& scrollView)
  {
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : {NSScrollView::willStartLiveScrollNotification, NSScrollView::didLiveScrollNotification,
                             NSScrollView::didEndLiveScrollNotification, NSScrollView::didEndLiveMagnifyNotification})
      tokens.push_back(center.addObserver(std::string(name), scrollView, [this](const Notification& note) {
        names.push_back(note.name.substr(std::string("NSScrollView").size()));
      }));
    tokens.push_back(center.addObserver(std::string(NSView::boundsDidChangeNotification), scrollView->contentView(),
                                        [this](const Notification&) { names.push_back("Bounds"); }));
  }
  ~NotificationLog()
  {
    for (auto token : tokens)
      NotificationCenter::defaultCenter().removeObserver(token);
  }
  std::vector<std::string> take() { return std::exchange(names, {}); }

  std::vector<std::string> names;
  std::vector<NotificationCenter::Token> tokens;
};

struct ScrollFixture : ::testing::Test {
  // A 200 x 300 scroll view (without border or scrollers unless asked) around a
  // document 400 wide and 1000 high.
  void build(bool flipped, bool scrollers = false)
  {
    window = makeTestWindow({400, 400});
    window->makeKeyAndOrderFront({});
    scrollView = make<NSScrollView>(NSRect{0, 0, 200, 300});
    if (scrollers) {
      scrollView->setHasVerticalScroller(true);
      scrollView->setHasHorizontalScroller(true);
    }
    document = make<Document>(NSRect{0, 0, 400, 1000}, flipped);
    scrollView->setDocumentView(document);
    window->contentView()->addSubview(scrollView);
  }

  NSPoint origin() const { return scrollView->contentView()->bounds().origin; }
  void wheel(CGFloat deltaY, CGFloat deltaX = 0, NSView* over = nullptr)
  {
    NSView& view = over ? *over : *scrollView;
    const NSRect shown = view.visibleRect();
    // Lines, as from a plain wheel.
    TestEvents::scroll(view, {shown.midX(), shown.midY()}, NSEventPhase::changed, deltaX, deltaY, false);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSScrollView> scrollView;
  std::shared_ptr<Document> document;
};

TEST_F(ScrollFixture, UnflippedClipViewShowsTheBottomAtOriginZeroAndTheTopAtDocumentMinusVisibleHeight)
{
  build(false, true);
  auto clip = scrollView->contentView();
  EXPECT_FALSE(clip->isFlipped());
  EXPECT_EQ(origin(), NSPoint(0, 0));
  EXPECT_EQ(scrollView->verticalScroller()->doubleValue(), 1) << "the knob is at the bottom";
  const CGFloat visible = clip->bounds().height();

  // "Scroll to the top": the document's highest point at the visible origin.
  document->scroll({0, document->frame().height()});
  EXPECT_EQ(origin().y, 1000 - visible);
  EXPECT_EQ(scrollView->documentVisibleRect().maxY(), 1000);
  EXPECT_EQ(scrollView->verticalScroller()->doubleValue(), 0);

  // A growing document keeps its distance from the bottom: the top moves out of view.
  document->setFrameSize({400, 1500});
  EXPECT_EQ(origin().y, 1000 - visible);
  EXPECT_NEAR(scrollView->verticalScroller()->knobProportion(), visible / 1500, 1e-9);
  EXPECT_NEAR(scrollView->verticalScroller()->doubleValue(), 500 / (1500 - visible), 1e-9);

  // A shrinking one keeps the visible area on the document.
  document->setFrameSize({400, 500});
  EXPECT_EQ(origin().y, 500 - visible);
}

TEST_F(ScrollFixture, ScrollPositionsInBothFlips)
{
  struct Case {
    bool flipped;
    NSPoint scrolledTo;     // what the document is asked to show at the visible origin
    NSPoint expectedOrigin; // in the clip view
    double scrollerValue;   // 0 top, 1 bottom
  };
  // The clip view is 200 x 300 (no scrollers), the document 400 x 1000.
  const Case cases[] = {
      {false, {0, 0}, {0, 0}, 1},        {false, {0, 1000}, {0, 700}, 0},   {false, {50, 350}, {50, 350}, 0.5},
      {false, {900, -40}, {200, 0}, 1},  {true, {0, 0}, {0, 0}, 0},         {true, {0, 1000}, {0, 700}, 1},
      {true, {50, 350}, {50, 350}, 0.5}, {true, {-10, 2000}, {0, 700}, 1},
  };
  for (const auto& c : cases) {
    build(c.flipped);
    scrollView->setHasVerticalScroller(true);
    scrollView->setAutohidesScrollers(false);
    scrollView->setScrollerStyle(NSScrollerStyle::overlay); // keeps the clip view 200 wide
    document->scroll(c.scrolledTo);
    EXPECT_EQ(origin(), c.expectedOrigin) << "flipped " << c.flipped << " to " << c.scrolledTo.x << ","
                                          << c.scrolledTo.y;
    EXPECT_NEAR(scrollView->verticalScroller()->doubleValue(), c.scrollerValue, 1e-9);
    // The same through the clip view, in its own coordinates.
    scrollView->contentView()->scrollTo({0, 0});
    scrollView->contentView()->scrollTo(c.expectedOrigin);
    EXPECT_EQ(origin(), c.expectedOrigin);
  }
}

TEST_F(ScrollFixture, DocumentVisibleRectIsInTheDocumentsOwnCoordinates)
{
  build(true);
  document->scroll({30, 100});
  EXPECT_EQ(scrollView->documentVisibleRect(), NSRect(30, 100, 200, 300));
  build(false);
  document->scroll({30, 100});
  EXPECT_EQ(scrollView->documentVisibleRect(), NSRect(30, 100, 200, 300));
  EXPECT_EQ(scrollView->contentView()->documentRect(), NSRect(0, 0, 400, 1000));
}

TEST_F(ScrollFixture, ScrollersTakeRoomAreEnabledExactlyWhileTheDocumentOverflowsAndAutohide)
{
  build(false, true);
  const CGFloat width = NSScroller::scrollerWidth(NSControlSize::regular, NSScrollerStyle::legacy);
  EXPECT_EQ(scrollView->contentView()->frame(), NSRect(0, width, 200 - width, 300 - width));
  EXPECT_TRUE(scrollView->verticalScroller()->isEnabled());
  EXPECT_TRUE(scrollView->horizontalScroller()->isEnabled());
  EXPECT_EQ(scrollView->verticalScroller()->frame(), NSRect(200 - width, width, width, 300 - width));

  document->setFrameSize({100, 1000});
  EXPECT_FALSE(scrollView->horizontalScroller()->isEnabled());
  EXPECT_FALSE(scrollView->horizontalScroller()->isHidden()) << "shown while asked for";

  scrollView->setAutohidesScrollers(true);
  EXPECT_TRUE(scrollView->horizontalScroller()->isHidden());
  EXPECT_EQ(scrollView->contentView()->frame(), NSRect(0, 0, 200 - width, 300));
  document->setFrameSize({100, 100});
  EXPECT_TRUE(scrollView->verticalScroller()->isHidden());
  EXPECT_EQ(scrollView->contentView()->frame(), NSRect(0, 0, 200, 300));
  document->setFrameSize({100, 2000});
  EXPECT_FALSE(scrollView->verticalScroller()->isHidden());
  EXPECT_TRUE(scrollView->verticalScroller()->isEnabled());

  scrollView->setBorderType(NSBorderType::lineBorder);
  EXPECT_EQ(scrollView->contentView()->frame(), NSRect(1, 1, 198 - width, 298));
}

// A scroller class that cannot be shown over the content, as the kit's own scroller.
class LegacyOnlyScroller : public NSScroller {
public:
  using NSScroller::NSScroller;
  bool isCompatibleWithOverlayScrollers() const override { return false; }
};

TEST_F(ScrollFixture, OverlayScrollersTakeNoRoomAndShowOnlyWhileScrollingOrFlashed)
{
  build(true, true);
  scrollView->setScrollerStyle(NSScrollerStyle::overlay);
  auto vertical = scrollView->verticalScroller();
  EXPECT_EQ(scrollView->contentView()->frame(), NSRect(0, 0, 200, 300));
  EXPECT_TRUE(vertical->isHidden());
  EXPECT_TRUE(vertical->isEnabled());

  document->scroll({0, 100});
  EXPECT_TRUE(vertical->isHidden()) << "scrolling by code shows nothing";
  wheel(-2);
  EXPECT_FALSE(vertical->isHidden());
  EXPECT_EQ(scrollView->contentView()->frame(), NSRect(0, 0, 200, 300)) << "shown over the content";
  VirtualScheduler::current().advance(1.1);
  EXPECT_TRUE(vertical->isHidden());
  scrollView->flashScrollers();
  EXPECT_FALSE(vertical->isHidden());
  VirtualScheduler::current().advance(1.1);
  EXPECT_TRUE(vertical->isHidden());

  // A scroller that cannot overlay makes the scroll view use legacy scrollers.
  scrollView->setVerticalScroller(make<LegacyOnlyScroller>(NSRect{0, 0, 15, 100}));
  const CGFloat width = NSScroller::scrollerWidth(NSControlSize::regular, NSScrollerStyle::legacy);
  EXPECT_EQ(scrollView->verticalScroller()->scrollerStyle(), NSScrollerStyle::legacy);
  EXPECT_EQ(scrollView->horizontalScroller()->scrollerStyle(), NSScrollerStyle::legacy) << "both scrollers agree";
  EXPECT_FALSE(scrollView->verticalScroller()->isHidden());
  EXPECT_EQ(scrollView->contentView()->frame().width(), 200 - width);
}

TEST_F(ScrollFixture, CodeScrollingPostsTheBoundsChangeInsideTheCallAndNoLiveScrolling)
{
  build(false, true);
  auto clip = scrollView->contentView();
  bool ignoreScroll = false;
  std::vector<bool> seenWhileIgnoring;
  std::vector<CGFloat> seenOrigins;
  auto token = NotificationCenter::defaultCenter().addObserver(
      std::string(NSView::boundsDidChangeNotification), clip, [&](const Notification&) {
        seenWhileIgnoring.push_back(ignoreScroll);
        seenOrigins.push_back(clip->bounds().origin.y);
      });
  NotificationLog log(scrollView);

  // The echo guard of a view that scrolls itself: set around the call, seen inside it.
  ignoreScroll = true;
  clip->scrollTo({0, 250});
  scrollView->reflectScrolledClipView(*clip);
  ignoreScroll = false;
  EXPECT_EQ(seenWhileIgnoring, std::vector<bool>{true});
  EXPECT_EQ(seenOrigins, std::vector<CGFloat>{250});

  document->scroll({0, 600});
  document->scrollToVisible({0, 0, 10, 10});
  EXPECT_EQ(scrollView->verticalScroller()->doubleValue(), 1);
  scrollView->setMagnification(2);
  VirtualScheduler::current().advance(1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "Bounds", "Bounds", "Bounds"}));

  // Nothing when the origin stays, nor while the clip view does not post.
  clip->scrollTo(clip->bounds().origin);
  clip->setPostsBoundsChangedNotifications(false);
  clip->scrollTo({0, 100});
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(seenOrigins.size(), 4u);
  NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(ScrollFixture, WheelScrollingIsLiveUntilAQuietMoment)
{
  build(false, true);
  NotificationLog log(scrollView);
  wheel(3); // three lines towards the top: the origin rises in an unflipped clip view
  EXPECT_EQ(origin().y, 30);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "WillStartLiveScrollNotification",
                                                  "DidLiveScrollNotification"}));
  VirtualScheduler::current().advance(0.2);
  wheel(-1);
  EXPECT_EQ(origin().y, 20);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "DidLiveScrollNotification"}));
  VirtualScheduler::current().advance(0.29);
  EXPECT_TRUE(log.take().empty());
  VirtualScheduler::current().advance(0.02);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"DidEndLiveScrollNotification"}));

  // Precise deltas are points; positive x moves towards the left edge.
  TestEvents::scroll(*scrollView, {100, 100}, NSEventPhase::began, -25, 0, true);
  EXPECT_EQ(origin(), NSPoint(25, 20));
  VirtualScheduler::current().advance(1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "WillStartLiveScrollNotification",
                                                  "DidLiveScrollNotification", "DidEndLiveScrollNotification"}));
}

TEST_F(ScrollFixture, FlippedDocumentsScrollDownForNegativeDeltas)
{
  build(true);
  wheel(-2);
  EXPECT_EQ(origin().y, 20);
  wheel(5);
  EXPECT_EQ(origin().y, 0);
}

TEST_F(ScrollFixture, WheelAtAnEdgeOrOnAnAxisThatDoesNotOverflowGoesToTheEnclosingScrollView)
{
  build(true);
  // A horizontal strip 100 high inside the document: its own document is wide only.
  auto inner = make<NSScrollView>(NSRect{0, 0, 200, 100});
  auto strip = make<Document>(NSRect{0, 0, 600, 100}, true);
  inner->setDocumentView(strip);
  document->addSubview(inner);
  const NSPoint innerStart = inner->contentView()->bounds().origin;

  wheel(-3, 0, strip.get()); // vertical over the strip: only the outer view can take it
  EXPECT_EQ(origin().y, 30);
  EXPECT_EQ(inner->contentView()->bounds().origin, innerStart);

  wheel(0, -3, strip.get()); // horizontal: the strip scrolls
  EXPECT_EQ(inner->contentView()->bounds().origin.x, 30);
  EXPECT_EQ(origin().x, 0);

  wheel(0, 10, strip.get()); // to its left edge: it takes what it can
  EXPECT_EQ(inner->contentView()->bounds().origin.x, 0);
  wheel(0, 1, strip.get()); // at the edge: the outer view, at its own edge too, passes it on
  EXPECT_EQ(origin().x, 0);
  wheel(0, -1, strip.get());
  EXPECT_EQ(inner->contentView()->bounds().origin.x, 10);

  // Nested vertical views: the inner one until its end, then the outer one.
  auto column = make<NSScrollView>(NSRect{0, 200, 200, 100});
  auto tall = make<Document>(NSRect{0, 0, 200, 150}, true);
  column->setDocumentView(tall);
  document->addSubview(column);
  document->scroll({0, 0});
  wheel(-4, 0, tall.get());
  EXPECT_EQ(column->contentView()->bounds().origin.y, 40);
  EXPECT_EQ(origin().y, 0);
  wheel(-4, 0, tall.get());
  EXPECT_EQ(column->contentView()->bounds().origin.y, 50);
  EXPECT_EQ(origin().y, 0) << "an event that moved the inner view stays with it";
  wheel(-4, 0, tall.get());
  EXPECT_EQ(origin().y, 40);
}

TEST_F(ScrollFixture, DraggingTheKnobIsLiveScrollingUntilMouseUpAndPressingTheSlotPages)
{
  build(true, true);
  auto scroller = scrollView->verticalScroller();
  NotificationLog log(scrollView);
  const NSRect knob = scroller->knobRect();
  const NSRect slot = scroller->slotRect();
  ASSERT_FALSE(knob.isEmpty());
  const NSPoint grab{knob.midX(), knob.midY()};
  const CGFloat travel = slot.height() - knob.height();

  TestEvents::mouseDown(*scroller, grab);
  EXPECT_TRUE(log.take().empty());
  window->sendEvent(NSEvent::mouseEvent(NSEventType::leftMouseDragged,
                                        scroller->convertTo(NSPoint(grab.x, grab.y + travel / 2), nullptr), {}, 0,
                                        window, 1));
  const CGFloat range = 1000 - scrollView->contentView()->bounds().height();
  EXPECT_NEAR(origin().y, range / 2, 1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "WillStartLiveScrollNotification",
                                                  "DidLiveScrollNotification"}));
  VirtualScheduler::current().advance(2); // holding still does not end it
  EXPECT_TRUE(log.take().empty());
  TestEvents::mouseUp(*scroller, {grab.x, grab.y + travel / 2});
  EXPECT_EQ(log.take(), (std::vector<std::string>{"DidEndLiveScrollNotification"}));

  // Below the knob: one page down, less the page scroll.
  const CGFloat before = origin().y;
  TestEvents::click(*scroller, {slot.midX(), slot.maxY() - 1});
  EXPECT_EQ(origin().y, before + scrollView->contentView()->bounds().height() - scrollView->verticalPageScroll());
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "WillStartLiveScrollNotification",
                                                  "DidLiveScrollNotification", "DidEndLiveScrollNotification"}));
}

TEST_F(ScrollFixture, AScrollerThatAcceptsFirstResponderIsAKeyViewWhileEnabledAndItsKeysScrollLive)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  build(true);
  auto field = make<NSTextField>(NSRect{0, 350, 100, 22});
  window->contentView()->addSubview(field);
  auto keyScroller = make<KeyScroller>(NSRect{0, 0, 15, 100});
  scrollView->setVerticalScroller(keyScroller);
  scrollView->setHasVerticalScroller(true);
  EXPECT_EQ(scrollView->verticalScroller(), keyScroller);
  EXPECT_EQ(keyScroller->accessibilityParent(), scrollView);

  window->makeFirstResponder(field);
  TestEvents::pressKey(*window, NSKeyCode::tab);
  EXPECT_EQ(window->firstResponder(), keyScroller) << "a scroller is a key view without full keyboard access";

  NotificationLog log(scrollView);
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  EXPECT_EQ(origin().y, 10);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "WillStartLiveScrollNotification",
                                                  "DidLiveScrollNotification"}));
  VirtualScheduler::current().advance(0.5);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"DidEndLiveScrollNotification"}));

  // A document that fits disables the scroller, which leaves the loop.
  document->setFrameSize({100, 100});
  EXPECT_FALSE(keyScroller->isEnabled());
  window->makeFirstResponder(field);
  TestEvents::pressKey(*window, NSKeyCode::tab);
  EXPECT_NE(window->firstResponder(), keyScroller);

  // A plain scroller never takes focus.
  auto plain = make<NSScrollView>(NSRect{210, 0, 100, 100});
  plain->setHasVerticalScroller(true);
  plain->setDocumentView(make<Document>(NSRect{0, 0, 100, 500}, true));
  window->contentView()->addSubview(plain);
  EXPECT_TRUE(plain->verticalScroller()->isEnabled());
  EXPECT_FALSE(plain->verticalScroller()->canBecomeKeyView());
}

TEST_F(ScrollFixture, ReplacedClipViewKeepsTheDocumentAndConstrainsThroughTheSubclass)
{
  build(false);
  document->setFrameSize({100, 120});
  scrollView->setContentView(make<CenteringClip>());
  EXPECT_EQ(scrollView->documentView(), document);
  EXPECT_EQ(document->superview(), scrollView->contentView());
  // 200 x 300 around 100 x 120: centred on both axes.
  EXPECT_EQ(origin(), NSPoint(-50, -90));
  scrollView->setFrameSize({201, 300});
  EXPECT_EQ(origin().x, -51) << "an odd excess puts the larger gap on the origin side";
  document->setFrameSize({400, 120});
  EXPECT_EQ(origin().x, 0);
}

TEST_F(ScrollFixture, MagnificationShrinksTheClipBoundsAndPinchesEndWithANotification)
{
  build(true);
  scrollView->setAllowsMagnification(true);
  scrollView->setMinMagnification(0.25);
  scrollView->setMaxMagnification(8);
  NotificationLog log(scrollView);

  scrollView->setMagnification(2);
  EXPECT_EQ(scrollView->magnification(), 2);
  EXPECT_EQ(scrollView->contentView()->bounds().size, NSSize(100, 150));
  EXPECT_EQ(scrollView->documentVisibleRect().size, NSSize(100, 150));
  // The middle of the visible area stayed: it was at (100, 150).
  EXPECT_EQ(scrollView->documentVisibleRect().origin, NSPoint(50, 75));
  // A point of the document appears twice as far from the visible origin.
  EXPECT_EQ(document->convertTo(NSPoint(60, 85), scrollView.get()), NSPoint(20, 300 - 20));

  // A pinch: arbitrary amounts, clamped, one notification when it ends.
  TestEvents::magnify(*scrollView, {100, 150}, NSEventPhase::began);
  TestEvents::magnify(*scrollView, {100, 150}, NSEventPhase::changed, 0.5);
  EXPECT_DOUBLE_EQ(scrollView->magnification(), 3);
  TestEvents::magnify(*scrollView, {100, 150}, NSEventPhase::changed, 5);
  EXPECT_DOUBLE_EQ(scrollView->magnification(), 8);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "Bounds", "Bounds"}));
  TestEvents::magnify(*scrollView, {100, 150}, NSEventPhase::ended);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"DidEndLiveMagnifyNotification"}));

  // Ctrl-wheel stands in for a pinch: each step is a whole one.
  scrollView->setMagnification(1);
  log.take();
  TestEvents::scroll(*scrollView, {100, 150}, NSEventPhase::changed, 0, 2, false, NSEventModifierFlags::command);
  EXPECT_DOUBLE_EQ(scrollView->magnification(), 1.2);
  TestEvents::scroll(*scrollView, {100, 150}, NSEventPhase::changed, 0, -1, false, NSEventModifierFlags::command);
  EXPECT_DOUBLE_EQ(scrollView->magnification(), 1.2 * 0.9);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Bounds", "DidEndLiveMagnifyNotification", "Bounds",
                                                  "DidEndLiveMagnifyNotification"}));
  const NSPoint before = origin();
  TestEvents::scroll(*scrollView, {100, 150}, NSEventPhase::changed, 0, -1, false);
  EXPECT_DOUBLE_EQ(scrollView->magnification(), 1.2 * 0.9) << "without the modifier the wheel scrolls";
  EXPECT_NEAR(origin().y, before.y + 10 / (1.2 * 0.9), 1e-9) << "a line on screen";

  // Without allowsMagnification a pinch goes on up the chain and changes nothing.
  scrollView->setAllowsMagnification(false);
  TestEvents::magnify(*scrollView, {100, 150}, NSEventPhase::changed, 0.5);
  EXPECT_DOUBLE_EQ(scrollView->magnification(), 1.2 * 0.9);
}

TEST_F(ScrollFixture, ScrollToVisibleMovesAsLittleAsShowsTheRectangle)
{
  build(true);
  EXPECT_TRUE(document->scrollToVisible({0, 500, 10, 20}));
  EXPECT_EQ(origin().y, 520 - 300);
  EXPECT_FALSE(document->scrollToVisible({0, 300, 10, 20})) << "already visible";
  EXPECT_TRUE(document->scrollToVisible({0, 100, 10, 20}));
  EXPECT_EQ(origin().y, 100);
}

// A document that paints a red square at its origin corner and the rest white.
class Painted : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  void draw(NSRect) override
  {
    NSColor::white()->setFill();
    NSBezierPath::bezierPathWithRect(bounds()).fill();
    NSColor::systemRed()->setFill();
    NSBezierPath::bezierPathWithRect({0, 0, 20, 20}).fill();
  }
};

TEST_F(ScrollFixture, AMagnifiedDocumentIsPaintedScaled)
{
  window = makeTestWindow({300, 300});
  scrollView = make<NSScrollView>(NSRect{0, 0, 300, 300});
  scrollView->setHasVerticalScroller(true);
  scrollView->setHasHorizontalScroller(true);
  scrollView->setBorderType(NSBorderType::lineBorder);
  auto painted = make<Painted>(NSRect{0, 0, 400, 400});
  scrollView->setDocumentView(painted);
  scrollView->setAllowsMagnification(true);
  window->contentView()->addSubview(scrollView);
  scrollView->setMagnification(2, {0, 0});
  ASSERT_EQ(scrollView->contentView()->bounds().origin, NSPoint(0, 0));

  auto frame = FrameCapture::of(*scrollView);
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(frame.savePNG((dir / "scroll-view-magnified.png").c_str()));
  auto isRed = [](CGColor c) { return c.red > 0.8 && c.green < 0.4 && c.blue < 0.4; };
  // The square is 40 points on screen, inside the one-point border.
  EXPECT_TRUE(isRed(frame.pixel(2, 2)));
  EXPECT_TRUE(isRed(frame.pixel(39, 39)));
  EXPECT_FALSE(isRed(frame.pixel(43, 43)));
  EXPECT_FALSE(isRed(frame.pixel(43, 10)));
  // The scrollers are painted at the right and the bottom.
  const int scrollerX = frame.width() - 1 - 1 - 7;
  EXPECT_FALSE(isRed(frame.pixel(scrollerX, 100)));
  EXPECT_NE(frame.pixel(scrollerX, 100).red, 1.0) << "the slot is not the document's white";
}

} // namespace
