#include "ui/KitWindow.h"

#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Flipped : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return flipped; }
  bool flipped = true;
};

// A scroll view 150 points high over a document 2000 points high, with a keyboard
// scroller on the axis asked for.
struct Scrolling {
  explicit Scrolling(bool flipped = true, bool vertical = true)
  {
    scroll = kit.add(make<BasicScrollView>(NSRect{10, 10, 200, 150}));
    scroller = make<BasicScroller>(vertical ? NSRect{0, 0, 15, 100} : NSRect{0, 0, 100, 15});
    if (vertical) {
      scroll->setHasVerticalScroller(true);
      scroll->setVerticalScroller(scroller);
    } else {
      scroll->setHasHorizontalScroller(true);
      scroll->setHorizontalScroller(scroller);
    }
    document = make<Flipped>(vertical ? NSRect{0, 0, 150, 2000} : NSRect{0, 0, 2000, 100});
    document->flipped = flipped;
    scroll->setDocumentView(document);
    scroller->tabPressed().subscribe([this] { heard.push_back("tab"); });
    scroller->backTabPressed().subscribe([this] { heard.push_back("backtab"); });
  }
  NSPoint origin() const { return scroll->contentView()->bounds().origin; }
  void key(std::uint16_t code, NSEventModifierFlags flags = {})
  {
    scroller->keyDown(NSEvent::keyEvent(NSEventType::keyDown, flags, 0, kit.window, "", "", false, code));
    scroller->keyUp(NSEvent::keyEvent(NSEventType::keyUp, flags, 0, kit.window, "", "", false, code));
  }

  KitWindow kit;
  std::shared_ptr<BasicScrollView> scroll;
  std::shared_ptr<BasicScroller> scroller;
  std::shared_ptr<Flipped> document;
  std::vector<std::string> heard;
};

const auto shift = NSEventModifierFlags::shift;
const auto option = NSEventModifierFlags::option;
const auto command = NSEventModifierFlags::command;

TEST(BasicScroller, SpacePagesTowardsTheTopAndShiftSpaceTowardsTheEnd)
{
  Scrolling s;
  s.document->scroll(NSPoint{0, 1000});
  ASSERT_EQ(s.origin().y, 1000);
  s.key(NSKeyCode::space);
  EXPECT_EQ(s.origin(), (NSPoint{0, 860})) << "a page is the clip height less the page scroll";
  s.key(NSKeyCode::space, shift);
  s.key(NSKeyCode::space, shift);
  EXPECT_EQ(s.origin().y, 1140);
  EXPECT_TRUE(s.kit.content->passed.empty());
}

TEST(BasicScroller, ArrowsStepByLinesAndJumpWithCommand)
{
  struct Case {
    bool flipped;
    std::uint16_t key;
    NSEventModifierFlags flags;
    CGFloat y; // from 1000
    bool handled;
  };
  const CGFloat end = 2000 - 150;
  const Case cases[] = {
      {true, NSKeyCode::downArrow, {}, 1010, true},
      {true, NSKeyCode::downArrow, shift, 1010, true},
      {true, NSKeyCode::downArrow, option, 1040, true},
      {true, NSKeyCode::upArrow, option, 960, true},
      {false, NSKeyCode::downArrow, {}, 990, true},
      {false, NSKeyCode::upArrow, option, 1040, true},
      {true, NSKeyCode::upArrow, command, 0, true},
      {true, NSKeyCode::downArrow, command, end, true},
      {false, NSKeyCode::downArrow, command, 0, true},
      {true, NSKeyCode::upArrow, command | shift, 1000, false},
      {true, NSKeyCode::downArrow, command | option, 1000, false},
      {true, NSKeyCode::leftArrow, {}, 1000, false},
      {true, NSKeyCode::rightArrow, {}, 1000, false},
  };
  for (const auto& c : cases) {
    Scrolling s(c.flipped);
    s.document->scroll(NSPoint{0, 1000});
    s.key(c.key, c.flags);
    EXPECT_EQ(s.origin().y, c.y) << c.key << " " << c.flags.rawValue << " flipped " << c.flipped;
    const std::vector<std::string> passed = c.handled ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"down " + std::to_string(c.key),
                                                                                 "up " + std::to_string(c.key)};
    EXPECT_EQ(s.kit.content->passed, passed) << "a key-up follows the fate of its key-down";
  }
}

TEST(BasicScroller, AHorizontalScrollerTakesOnlyLeftAndRight)
{
  Scrolling s(false, false);
  s.document->scroll(NSPoint{500, 0});
  s.key(NSKeyCode::rightArrow);
  EXPECT_EQ(s.origin().x, 510);
  s.key(NSKeyCode::leftArrow, option);
  EXPECT_EQ(s.origin().x, 470);
  s.key(NSKeyCode::leftArrow, command);
  EXPECT_EQ(s.origin().x, 0);
  for (auto key : {NSKeyCode::upArrow, NSKeyCode::downArrow, NSKeyCode::space}) {
    s.kit.content->passed.clear();
    s.key(key);
    EXPECT_EQ(s.kit.content->passed.size(), 2u) << key;
  }
  EXPECT_EQ(s.origin().x, 0);
}

TEST(BasicScroller, TabIsTakenOnlyUnderTheOverride)
{
  Scrolling s;
  s.key(NSKeyCode::tab);
  s.key(NSKeyCode::tab, shift);
  EXPECT_TRUE(s.heard.empty());
  EXPECT_EQ(s.kit.content->passed.size(), 4u) << "the platform gets both";
  s.kit.content->passed.clear();
  s.scroller->setOverrideTabHandling(true);
  s.key(NSKeyCode::tab, shift);
  EXPECT_EQ(s.heard, (std::vector<std::string>{"backtab"}));
  s.key(NSKeyCode::tab);
  EXPECT_EQ(s.heard, (std::vector<std::string>{"backtab", "tab"}));
  EXPECT_TRUE(s.kit.content->passed.empty());
}

TEST(BasicScroller, WithoutADocumentNoKeyIsHandled)
{
  Scrolling s;
  s.scroll->setDocumentView(nullptr);
  s.scroller->setOverrideTabHandling(true);
  s.key(NSKeyCode::tab);
  s.key(NSKeyCode::space);
  EXPECT_TRUE(s.heard.empty());
  EXPECT_EQ(s.kit.content->passed.size(), 4u);
}

// Keys as they arrive at the window: Tab walks to the scroller, which then scrolls.
TEST(BasicScroller, TabReachesTheScrollerAndItsKeysScrollFromThere)
{
  for (const bool fullKeyboardAccess : {false, true}) {
    SCOPED_TRACE(fullKeyboardAccess);
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullKeyboardAccess);
    Scrolling s;
    s.document->scroll(NSPoint{0, 1000});
    s.scroll->setAcceptsFirst(false); // the scroller holds the keyboard, as in the notes list
    TestEvents::pressKey(*s.kit.window, NSKeyCode::tab);
    ASSERT_EQ(s.kit.window->firstResponder(), s.scroller);
    TestEvents::pressKey(*s.kit.window, NSKeyCode::downArrow);
    EXPECT_EQ(s.origin().y, 1010);
    TestEvents::pressKey(*s.kit.window, NSKeyCode::space, NSEventModifierFlags::shift);
    EXPECT_EQ(s.origin().y, 1150);
    EXPECT_EQ(s.kit.content->passed, std::vector<std::string>{"up 48"}) << "only the key-up of the Tab that came in";
  }
}

TEST(BasicScroller, TheFocusBorderShowsUnderFullKeyboardAccessAndGoes)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  Scrolling s;
  s.scroller->setWantsLayer(true);
  EXPECT_TRUE(s.scroller->becomeFirstResponder());
  advanceClock(1);
  EXPECT_GT(s.scroller->layer()->borderWidth(), 0);
  EXPECT_EQ(s.scroller->layer()->cornerRadius(), 8);
  EXPECT_TRUE(s.scroller->resignFirstResponder());
  EXPECT_EQ(s.scroller->layer()->borderWidth(), 0);
}

TEST(BasicScrollView, ABorderWidthMakesALayerAndRotorLabelFallsBackToEmpty)
{
  KitWindow kit;
  auto scroll = kit.add(make<BasicScrollView>(NSRect{10, 10, 200, 150}));
  EXPECT_TRUE(scroll->acceptsFirstResponder());
  EXPECT_FALSE(scroll->layer());
  scroll->setBorderWidth(1);
  ASSERT_TRUE(scroll->layer());
  EXPECT_EQ(scroll->layer()->borderWidth(), 1);
  EXPECT_EQ(scroll->rotorItemLabel(), "");
  scroll->setAccessibilityLabel("Books");
  EXPECT_EQ(scroll->rotorItemLabel(), "Books");
  EXPECT_FALSE(scroll->rotorItemElement());
  EXPECT_TRUE(make<ForwardingScrollView>(NSRect{})->wantsForwardedScrollEvents(NSEventGestureAxis::vertical));
  EXPECT_FALSE(make<BasicScrollView>(NSRect{})->wantsForwardedScrollEvents(NSEventGestureAxis::vertical));
}

class Placer : public NSViewController, public AccessibiltyFrameProtocol {
public:
  void updateAccessibilityFrames() override { ++updates; }
  int updates = 0;
};

TEST(BasicScrollView, ScrollingRefreshesAccessibilityFramesOnlyUnderVoiceOver)
{
  for (bool voiceOver : {false, true}) {
    NSPlatformSettings::shared().setScreenReaderRunning(voiceOver);
    Scrolling s;
    auto row = make<NSView>(NSRect{0, 1200, 100, 20});
    s.document->addSubview(row);
    auto placer = std::make_shared<Placer>();
    auto placed = make<NSView>(NSRect{0, 0, 150, 2000});
    placer->setView(placed);
    auto scroll2 = s.kit.add(make<BasicScrollView>(NSRect{220, 10, 150, 150}));
    scroll2->setDocumentView(placed);

    const NSRect stale{1, 1, 1, 1};
    row->setAccessibilityFrame(stale);
    TestEvents::scroll(*s.scroll, {50, 50}, NSEventPhase::changed, 0, -300);
    TestEvents::scroll(*scroll2, {50, 50}, NSEventPhase::changed, 0, -300);
    EXPECT_EQ(row->accessibilityFrame(), stale) << "nothing until the main queue runs";
    VirtualScheduler::current().runUntilIdle();
    if (!voiceOver) {
      EXPECT_EQ(row->accessibilityFrame(), stale);
      EXPECT_EQ(placer->updates, 0);
      continue;
    }
    const NSRect onScreen = s.kit.window->convertRectToScreen(row->convertTo(row->bounds(), nullptr));
    EXPECT_EQ(row->accessibilityFrame(), onScreen);
    EXPECT_GT(placer->updates, 0) << "the controller places its own views";
  }
  NSPlatformSettings::shared().setScreenReaderRunning(false);
}

TEST(ClipViews, FirstResponderSwitchesAndFlippedClipsSwallowClicks)
{
  EXPECT_FALSE(make<BasicClipView>(NSRect{})->acceptsFirstResponder());
  auto flipped = make<FlippedClipped>(NSRect{});
  EXPECT_TRUE(flipped->acceptsFirstResponder());
  EXPECT_TRUE(flipped->isFlipped());

  class ClickRecorder : public NSView {
  public:
    using NSView::NSView;
    void mouseDown(const NSEvent&) override { ++clicks; }
    void mouseUp(const NSEvent&) override { ++clicks; }
    int clicks = 0;
  };
  KitWindow kit;
  auto behind = kit.add(make<ClickRecorder>(NSRect{0, 0, 300, 200}));
  auto scroll = make<NSScrollView>(NSRect{10, 10, 200, 150});
  behind->addSubview(scroll);
  scroll->setContentView(flipped);
  scroll->setDocumentView(make<NSView>(NSRect{0, 0, 50, 50}));
  TestEvents::click(*flipped, {150, 120});
  EXPECT_EQ(behind->clicks, 0);
}

TEST(CenteringClipView, ASmallerDocumentSitsInTheMiddle)
{
  struct Case {
    CGFloat clipWidth, clipHeight, x, y;
  };
  const Case cases[] = {{500, 300, -100, -50}, {501, 300, -101, -50}, {200, 301, 0, -51}, {500, 100, -100, 0}};
  for (const auto& c : cases) {
    auto clip = make<CenteringClipView>(NSRect{0, 0, c.clipWidth, c.clipHeight});
    clip->setDocumentView(make<NSView>(NSRect{0, 0, 300, 200}));
    const NSRect rect = clip->constrainBoundsRect(NSRect{0, 0, c.clipWidth, c.clipHeight});
    EXPECT_EQ(rect.origin, (NSPoint{c.x, c.y})) << c.clipWidth << "x" << c.clipHeight;
    EXPECT_EQ(rect.size, (NSSize{c.clipWidth, c.clipHeight}));
  }
  auto empty = make<CenteringClipView>(NSRect{0, 0, 500, 300});
  EXPECT_EQ(empty->constrainBoundsRect(NSRect{0, 0, 500, 300}).origin, (NSPoint{0, 0}));
}

} // namespace
