#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/detail/PopoverLayout.h"
#include "platform/appkit/views/detail/PopoverWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using detail::PopoverLayout::Side;
constexpr CGFloat arrow = detail::PopoverLayout::arrowLength;

class Content : public NSViewController {
public:
  explicit Content(NSSize size = {200, 100}) : size_(size) {}
  void loadView() override { setView(make<NSView>(NSRect{NSZeroPoint, size_})); }

private:
  NSSize size_;
};

// Writes down the delegate's calls; answers popoverShouldClose with `allowClose`.
class Delegate : public NSPopoverDelegate {
public:
  bool popoverShouldClose(NSPopover&) override
  {
    log.push_back("shouldClose");
    return allowClose;
  }
  void popoverWillShow(const Notification&) override { log.push_back("willShow"); }
  void popoverDidShow(const Notification&) override { log.push_back("didShow"); }
  void popoverWillClose(const Notification&) override { log.push_back("willClose"); }
  void popoverDidClose(const Notification&) override { log.push_back("didClose"); }
  std::vector<std::string> log;
  bool allowClose = true;
};

// A window on screen with an anchor view at (150, 100, 100, 50) of its content.
struct Scene {
  explicit Scene(bool flippedAnchor = false)
  {
    window = makeTestWindow({400, 300});
    anchor = flippedAnchor ? make<FlippedView>(NSRect{150, 100, 100, 50}) : make<NSView>(NSRect{150, 100, 100, 50});
    other = make<NSView>(NSRect{0, 0, 50, 50});
    window->contentView()->addSubview(anchor);
    window->contentView()->addSubview(other);
    window->makeKeyAndOrderFront({});
    popover = make<NSPopover>();
    popover->setAnimates(false);
    popover->setContentViewController(make<Content>());
    popover->setDelegate(delegate);
  }
  std::shared_ptr<NSWindow> popoverWindow() const { return popover->contentViewController()->view()->window(); }
  NSRect anchorOnScreen() const { return window->convertToScreen(anchor->convertTo(anchor->bounds(), nullptr)); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSView> anchor;
  std::shared_ptr<NSView> other;
  std::shared_ptr<NSPopover> popover;
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

} // namespace

TEST(PopoverLayout, SidesFollowTheEdgeAndTheViewsFlip)
{
  using detail::PopoverLayout::sideOf;
  EXPECT_EQ(sideOf(NSRectEdge::minX, false), Side::left);
  EXPECT_EQ(sideOf(NSRectEdge::maxX, true), Side::right);
  EXPECT_EQ(sideOf(NSRectEdge::maxY, false), Side::above);
  EXPECT_EQ(sideOf(NSRectEdge::maxY, true), Side::below);
  EXPECT_EQ(sideOf(NSRectEdge::minY, false), Side::below);
  EXPECT_EQ(sideOf(NSRectEdge::minY, true), Side::above);
}

TEST(PopoverLayout, OpensOnThePreferredSideWhenThereIsRoomElseOnTheOther)
{
  const NSRect screen{0, 0, 1000, 800};
  struct Case {
    const char* name;
    NSRect anchor;
    Side preferred;
    NSSize content;
    bool mayChangeSide;
    Side side;
    NSRect frame;
    CGFloat arrowPosition;
  };
  const Case cases[] = {
      {"room above", {400, 300, 100, 50}, Side::above, {200, 100}, true, Side::above, {350, 350, 200, 112}, 100},
      {"no room above", {400, 700, 100, 50}, Side::above, {200, 100}, true, Side::below, {350, 588, 200, 112}, 100},
      {"no room below", {400, 50, 100, 50}, Side::below, {200, 100}, true, Side::above, {350, 100, 200, 112}, 100},
      {"room right", {400, 300, 100, 50}, Side::right, {200, 100}, true, Side::right, {500, 275, 212, 100}, 50},
      {"no room left", {50, 300, 100, 50}, Side::left, {200, 100}, true, Side::right, {150, 275, 212, 100}, 50},
      // Neither side fits: the one with more room.
      {"more room above", {400, 300, 100, 100}, Side::below, {200, 500}, true, Side::above, {350, 400, 200, 512}, 100},
      {"kept side", {400, 700, 100, 50}, Side::above, {200, 100}, false, Side::above, {350, 750, 200, 112}, 100},
      // At the screen's edge the bubble slides in; the arrow still points at the
      // anchor, but never into the rounded corner.
      {"slides right", {0, 300, 100, 50}, Side::above, {200, 100}, true, Side::above, {0, 350, 200, 112}, 50},
      {"corner kept", {0, 300, 10, 50}, Side::above, {200, 100}, true, Side::above, {0, 350, 200, 112}, 20},
      {"slides left", {950, 300, 50, 50}, Side::below, {200, 100}, true, Side::below, {800, 188, 200, 112}, 175},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = detail::PopoverLayout::compute(c.anchor, c.preferred, c.content, screen, c.mayChangeSide);
    EXPECT_EQ(layout.side, c.side);
    EXPECT_EQ(layout.frame, c.frame);
    EXPECT_EQ(layout.arrowPosition, c.arrowPosition);
    EXPECT_EQ(layout.body.size, c.content);
  }
}

// Near its window's edge the bubble slides along it into the window, where it fits there,
// rather than hang past it (a button at the right end of a toolbar); the side is the
// screen's choice, and one wider than the window keeps only to the screen.
TEST(PopoverLayout, StaysInsideItsWindowWhereItFits)
{
  const NSRect screen{0, 0, 1600, 1000};
  const NSRect window{80, 50, 1440, 900};
  struct Case {
    const char* name;
    NSRect anchor;
    Side preferred;
    NSSize content;
    Side side;
    NSRect frame;
    CGFloat arrowPosition;
  };
  const Case cases[] = {
      {"slides left into the window", {1400, 800, 40, 30}, Side::below, {300, 120}, Side::below, {1220, 668, 300, 132}, 200},
      {"slides right into the window", {90, 800, 40, 30}, Side::below, {300, 120}, Side::below, {80, 668, 300, 132}, 30},
      {"slides down into the window", {1480, 880, 30, 40}, Side::left, {200, 150}, Side::left, {1268, 800, 212, 150}, 100},
      {"above, past the window's top, as the screen has room", {1000, 850, 40, 30}, Side::above, {200, 100},
       Side::above, {920, 880, 200, 112}, 100},
      {"too wide for the window", {1400, 800, 40, 30}, Side::below, {1500, 120}, Side::below, {100, 668, 1500, 132}, 1320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = detail::PopoverLayout::compute(c.anchor, c.preferred, c.content, screen, true, window);
    EXPECT_EQ(layout.side, c.side);
    EXPECT_EQ(layout.frame, c.frame);
    EXPECT_EQ(layout.arrowPosition, c.arrowPosition);
  }
}

TEST(Popover, OpensOnTheEdgeInTheViewsOwnCoordinatesWithTheArrowAtItsMiddle)
{
  struct Case {
    NSRectEdge edge;
    bool flipped;
    Side side;
  };
  const Case cases[] = {
      {NSRectEdge::maxY, false, Side::above}, {NSRectEdge::minY, false, Side::below},
      {NSRectEdge::maxY, true, Side::below},  {NSRectEdge::minY, true, Side::above},
      {NSRectEdge::minX, false, Side::left},  {NSRectEdge::maxX, true, Side::right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.edge) * 10 + c.flipped);
    Scene scene(c.flipped);
    scene.popover->show(NSZeroRect, scene.anchor, c.edge);
    ASSERT_TRUE(scene.popover->isShown());
    auto window = scene.popoverWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const NSRect anchor = scene.anchorOnScreen();
    const NSRect frame = window->frame();
    switch (c.side) {
    case Side::above:
      EXPECT_EQ(frame.minY(), anchor.maxY());
      EXPECT_EQ(frame.midX(), anchor.midX());
      break;
    case Side::below:
      EXPECT_EQ(frame.maxY(), anchor.minY());
      EXPECT_EQ(frame.midX(), anchor.midX());
      break;
    case Side::left:
      EXPECT_EQ(frame.maxX(), anchor.minX());
      EXPECT_EQ(frame.midY(), anchor.midY());
      break;
    case Side::right:
      EXPECT_EQ(frame.minX(), anchor.maxX());
      EXPECT_EQ(frame.midY(), anchor.midY());
      break;
    }
    // The content keeps its size; the arrow adds to the frame on the anchor's side.
    EXPECT_EQ(scene.popover->contentViewController()->view()->frame().size, (NSSize{200, 100}));
    const bool vertical = c.side == Side::above || c.side == Side::below;
    EXPECT_EQ(frame.size, vertical ? (NSSize{200, 100 + arrow}) : (NSSize{200 + arrow, 100}));
  }
}

TEST(Popover, ShowsRelativeToARectangleAndMovesWhenShownAgain)
{
  Scene scene;
  scene.popover->show({0, 0, 20, 10}, scene.anchor, NSRectEdge::maxY);
  auto window = scene.popoverWindow();
  const NSRect anchor = scene.anchorOnScreen();
  EXPECT_EQ(window->frame().minY(), anchor.minY() + 10);
  EXPECT_EQ(window->frame().midX(), anchor.minX() + 10);

  // Shown again, it moves; nothing is shown a second time.
  scene.delegate->log.clear();
  scene.popover->show({60, 0, 20, 10}, scene.anchor, NSRectEdge::maxY);
  EXPECT_EQ(scene.popoverWindow(), window);
  EXPECT_EQ(window->frame().midX(), anchor.minX() + 70);
  EXPECT_TRUE(scene.delegate->log.empty());

  scene.popover->setPositioningRect({80, 40, 20, 10});
  EXPECT_EQ(window->frame().midX(), anchor.minX() + 90);
  EXPECT_EQ(window->frame().minY(), anchor.minY() + 50);

  scene.popover->setContentSize({300, 150});
  EXPECT_EQ(window->frame().size, (NSSize{300, 150 + arrow}));
  EXPECT_EQ(window->frame().midX(), anchor.minX() + 90);
}

TEST(Popover, ClosesByItsBehaviour)
{
  enum class Action {
    clickInAnchorWindow,
    clickInOtherWindow,
    clickInside,
    escapeInAnchorWindow,
    deactivate,
    keyInAnchorWindow,
    keyInOtherWindow,
    modifierInAnchorWindow,
    repeatInAnchorWindow,
    keyInside,
  };
  struct Case {
    NSPopoverBehavior behavior;
    Action action;
    bool closes;
  };
  using B = NSPopoverBehavior;
  const Case cases[] = {
      {B::transient, Action::clickInAnchorWindow, true},
      {B::transient, Action::clickInOtherWindow, true},
      {B::transient, Action::clickInside, false},
      {B::transient, Action::escapeInAnchorWindow, true},
      {B::transient, Action::deactivate, true},
      {B::transient, Action::keyInAnchorWindow, true},
      {B::transient, Action::keyInOtherWindow, true},
      {B::transient, Action::modifierInAnchorWindow, false},
      {B::transient, Action::repeatInAnchorWindow, false},
      {B::transient, Action::keyInside, false},
      {B::semitransient, Action::clickInAnchorWindow, true},
      {B::semitransient, Action::clickInOtherWindow, false},
      {B::semitransient, Action::escapeInAnchorWindow, true},
      {B::semitransient, Action::deactivate, false},
      {B::semitransient, Action::keyInAnchorWindow, true},
      {B::semitransient, Action::keyInOtherWindow, false},
      {B::applicationDefined, Action::clickInAnchorWindow, false},
      {B::applicationDefined, Action::clickInOtherWindow, false},
      {B::applicationDefined, Action::escapeInAnchorWindow, false},
      {B::applicationDefined, Action::deactivate, false},
      {B::applicationDefined, Action::keyInAnchorWindow, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.behavior) * 10 + int(c.action));
    Scene scene;
    auto otherWindow = makeTestWindow({100, 100});
    otherWindow->orderBack({});
    scene.popover->setBehavior(c.behavior);
    scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
    ASSERT_TRUE(scene.popover->isShown());
    auto content = scene.popover->contentViewController()->view();
    switch (c.action) {
    case Action::clickInAnchorWindow:
      TestEvents::click(*scene.other, {10, 10});
      break;
    case Action::clickInOtherWindow:
      TestEvents::click(*otherWindow->contentView(), {10, 10});
      break;
    case Action::clickInside:
      TestEvents::click(*content, {10, 10});
      break;
    case Action::escapeInAnchorWindow:
      TestEvents::pressKey(*scene.window, NSKeyCode::escape);
      break;
    case Action::deactivate:
      NotificationCenter::defaultCenter().post(NSApplication::willResignActiveNotification);
      break;
    case Action::keyInAnchorWindow:
      TestEvents::keyDown(*scene.window, 3, {}, false, "f");
      break;
    case Action::keyInOtherWindow:
      TestEvents::keyDown(*otherWindow, 3, {}, false, "f");
      break;
    case Action::modifierInAnchorWindow:
      // A modifier alone: no character and none of the platform's key codes.
      TestEvents::keyDown(*scene.window, 0xFFFF, NSEventModifierFlags::shift);
      break;
    case Action::repeatInAnchorWindow:
      TestEvents::keyDown(*scene.window, 3, {}, true, "f");
      break;
    case Action::keyInside:
      TestEvents::keyDown(*scene.popoverWindow(), 3, {}, false, "f");
      break;
    }
    EXPECT_EQ(scene.popover->isShown(), !c.closes);
    const std::vector<std::string> closed{"willShow", "didShow", "shouldClose", "willClose", "didClose"};
    const std::vector<std::string> open{"willShow", "didShow"};
    EXPECT_EQ(scene.delegate->log, c.closes ? closed : open);
    if (c.closes) {
      EXPECT_EQ(content->window(), nullptr) << "the bubble has gone";
    }
  }
}

TEST(Popover, TheDelegateCanRefuseAUsersCloseButNotCode)
{
  Scene scene;
  scene.popover->setBehavior(NSPopoverBehavior::transient);
  scene.delegate->allowClose = false;
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  TestEvents::click(*scene.other, {10, 10});
  scene.popover->performClose({});
  EXPECT_TRUE(scene.popover->isShown());
  scene.popover->close();
  EXPECT_FALSE(scene.popover->isShown());
  EXPECT_EQ(scene.delegate->log, (std::vector<std::string>{"willShow", "didShow", "shouldClose", "shouldClose",
                                                           "willClose", "didClose"}));
  // Closing a closed popover does nothing.
  scene.popover->close();
  scene.popover->performClose({});
  EXPECT_EQ(scene.delegate->log.size(), 6u);
}

TEST(Popover, AnimatesOnTheClock)
{
  Scene scene;
  scene.popover->setAnimates(true);
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  auto window = scene.popoverWindow();
  EXPECT_EQ(scene.delegate->log, (std::vector<std::string>{"willShow"}));
  EXPECT_LT(window->alphaValue(), 1);
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(window->alphaValue(), 1);
  EXPECT_EQ(scene.delegate->log, (std::vector<std::string>{"willShow", "didShow"}));

  scene.popover->close();
  EXPECT_FALSE(scene.popover->isShown());
  EXPECT_TRUE(window->isVisible()) << "fading out";
  VirtualScheduler::current().advance(0.2);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(scene.delegate->log, (std::vector<std::string>{"willShow", "didShow", "willClose", "didClose"}));

  // Shown again while it fades out, it stays.
  scene.delegate->log.clear();
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  VirtualScheduler::current().advance(0.2);
  scene.popover->close();
  VirtualScheduler::current().advance(0.05);
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  VirtualScheduler::current().advance(0.5);
  EXPECT_TRUE(scene.popover->isShown());
  EXPECT_TRUE(scene.popoverWindow()->isVisible());
  EXPECT_EQ(scene.popoverWindow()->alphaValue(), 1);
  EXPECT_EQ(scene.delegate->log, (std::vector<std::string>{"willShow", "didShow", "willClose", "willShow", "didShow"}));
}

TEST(Popover, FollowsItsAnchor)
{
  Scene scene;
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  auto window = scene.popoverWindow();
  const NSRect before = window->frame();

  // The anchor's window moves: the bubble moves with it.
  scene.window->setFrameOrigin({scene.window->frame().minX() + 30, scene.window->frame().minY() - 20});
  EXPECT_EQ(window->frame(), before.offsetBy(30, -20));

  // The anchor moves within its window: the bubble follows by the end of the turn.
  scene.anchor->setFrameOrigin({scene.anchor->frame().minX() + 15, scene.anchor->frame().minY() + 5});
  MainScheduler::main().endTurn();
  EXPECT_EQ(window->frame(), before.offsetBy(45, -15));

  // Ordered out and in with its window.
  scene.window->orderOut({});
  EXPECT_FALSE(window->isVisible());
  scene.window->orderFront({});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(scene.popover->isShown());

  // The anchor leaves its window: nothing is left to point at.
  scene.anchor->removeFromSuperview();
  MainScheduler::main().endTurn();
  EXPECT_FALSE(scene.popover->isShown());
  EXPECT_EQ(scene.delegate->log.back(), "didClose");
}

TEST(Popover, ClosesWithTheWindowItPointsInto)
{
  Scene scene;
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  scene.window->close();
  EXPECT_FALSE(scene.popover->isShown());
  EXPECT_EQ(scene.delegate->log, (std::vector<std::string>{"willShow", "didShow", "willClose", "didClose"}));
}

TEST(Popover, StaysOnScreenWhenItsCallerLetsGoAndIsNoApplicationWindow)
{
  Scene scene;
  std::weak_ptr<NSPopover> weak = scene.popover;
  auto content = scene.popover->contentViewController()->view();
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  auto windows = NSApp->windows();
  EXPECT_EQ(std::count(windows.begin(), windows.end(), content->window()), 0);
  EXPECT_EQ(scene.window->childWindows(), (std::vector<std::shared_ptr<NSWindow>>{content->window()}));

  scene.popover.reset();
  ASSERT_FALSE(weak.expired());
  EXPECT_TRUE(weak.lock()->isShown());
  EXPECT_TRUE(content->window()->isVisible());
  weak.lock()->close();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(weak.expired()) << "closed, it is let go";
}

TEST(Popover, TakesTheKeyboardOnlyWhenItsContentAsks)
{
  Scene scene;
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  EXPECT_TRUE(scene.window->isKeyWindow());
  scene.popover->close();

  // Content that makes a field first responder as it appears.
  class FieldContent : public Content {
  public:
    void viewDidAppear() override
    {
      field = make<FocusView>(NSRect{10, 10, 50, 20});
      view()->addSubview(field);
      view()->window()->makeFirstResponder(field);
    }
    std::shared_ptr<FocusView> field;
  };
  auto content = make<FieldContent>();
  scene.popover->setContentViewController(content);
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  EXPECT_TRUE(scene.popoverWindow()->isKeyWindow());
  EXPECT_TRUE(scene.window->isMainWindow()) << "the window it points into stays main";
}

TEST(Popover, LooksLikeWhatItPointsAt)
{
  Scene scene;
  scene.window->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  EXPECT_TRUE(scene.popoverWindow()->effectiveAppearance()->isDark());
  scene.anchor->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
  MainScheduler::main().endTurn();
  EXPECT_FALSE(scene.popoverWindow()->effectiveAppearance()->isDark());
}

TEST(Popover, RefusesToShowWithoutContentOrOutsideAWindow)
{
  Scene scene;
  auto loose = make<NSView>(NSRect{0, 0, 10, 10});
  scene.popover->show(NSZeroRect, loose, NSRectEdge::maxY);
  EXPECT_FALSE(scene.popover->isShown());
  auto empty = make<NSPopover>();
  empty->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  EXPECT_FALSE(empty->isShown());
  EXPECT_TRUE(scene.delegate->log.empty());
}

namespace {

// Text in the middle of a white-on-nothing view, as a popover's content might draw.
class Label : public NSView {
public:
  using NSView::NSView;
  void draw(NSRect) override
  {
    NSColor::systemRed()->setFill();
    NSRectFill({bounds().midX() - 40, 10, 80, 8});
    auto text = std::make_shared<NSAttributedString>(
        "Download Details", NSAttributedString::Attributes{{NSAttributedString::Key::font, NSFont::boldSystemFont(15)},
                                                           {NSAttributedString::Key::foregroundColor,
                                                            NSColor::labelColor()}});
    text->draw(NSPoint{24, 50});
  }
};

class LabelContent : public NSViewController {
public:
  void loadView() override { setView(make<Label>(NSRect{0, 0, 200, 100})); }
};

// Fills itself; laid behind the content it colours bubble and arrow alike.
class Backdrop : public NSView {
public:
  using NSView::NSView;
  void draw(NSRect dirtyRect) override
  {
    NSColor::colorWithSRGBRed(0.2, 0.4, 0.9, 1)->setFill();
    NSRectFill(dirtyRect);
  }
};

} // namespace

TEST(Popover, TheFrameViewShapesWhatLiesBehindTheContent)
{
  Scene scene;
  scene.popover->setContentViewController(make<LabelContent>());
  scene.popover->show(NSZeroRect, scene.anchor, NSRectEdge::maxY);
  auto window = scene.popoverWindow();
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);

  // On its own the bubble takes the window's background colour.
  const auto plain = FrameCapture::of(*scene.popover);
  EXPECT_TRUE(plain.savePNG((dir / "popover-plain.png").c_str()));
  const auto background = NSColor::windowBackgroundColor()->cgColor();
  const auto body = plain.pixel(20, 20);
  EXPECT_NEAR(body.red, background.red, 0.02);
  EXPECT_NEAR(body.green, background.green, 0.02);
  EXPECT_NEAR(body.alpha, 1, 0.02);
  EXPECT_LT(plain.pixel(0, 0).alpha, 0.05);

  auto frameView = window->contentView()->superview();
  ASSERT_NE(frameView, nullptr);
  auto backdrop = make<Backdrop>(frameView->bounds());
  backdrop->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  frameView->addSubview(backdrop, NSWindowOrderingMode::below, nullptr);

  const auto capture = FrameCapture::of(*scene.popover);
  EXPECT_TRUE(capture.savePNG((dir / "popover.png").c_str()));
  ASSERT_EQ(capture.width(), 200);
  ASSERT_EQ(capture.height(), int(100 + arrow));
  auto isBlue = [](CGColor c) { return c.blue > 0.8 && c.red < 0.3 && c.alpha > 0.95; };
  // Arrow below the bubble, pointing down at the anchor, in the backdrop's colour.
  EXPECT_TRUE(isBlue(capture.pixel(100, 100 + int(arrow) - 4)));
  // Beside the arrow and outside the rounded corners nothing is painted.
  EXPECT_LT(capture.pixel(20, 100 + int(arrow) - 2).alpha, 0.05);
  EXPECT_LT(capture.pixel(0, 0).alpha, 0.05);
  EXPECT_LT(capture.pixel(199, 0).alpha, 0.05);
  // The body shows the backdrop, the content over it.
  EXPECT_TRUE(isBlue(capture.pixel(20, 20)));
  const auto red = capture.pixel(100, 100 - 14);
  EXPECT_GT(red.red, 0.8);
  EXPECT_LT(red.blue, 0.4);
}

TEST(Definition, ShowsTheTextInATransientPopoverBelowThePoint)
{
  Scene scene(true);
  auto word = std::make_shared<NSAttributedString>(
      "serendipity", NSAttributedString::Attributes{{NSAttributedString::Key::font, NSFont::boldSystemFont(36)}});
  scene.anchor->showDefinition(word, {20, 30});
  auto children = scene.window->childWindows();
  ASSERT_EQ(children.size(), 1u);
  auto bubble = children.front();
  EXPECT_TRUE(bubble->isVisible());
  const NSPoint point = scene.window->convertPointToScreen(scene.anchor->convertTo(NSPoint{20, 30}, nullptr));
  EXPECT_NEAR(bubble->frame().maxY(), point.y, 1) << "below the point of a flipped view";
  // Wider than the room left of the point in its window, it slides into the window; its
  // arrow points at the point.
  const auto popover = std::dynamic_pointer_cast<detail::PopoverWindow>(bubble);
  ASSERT_NE(popover, nullptr);
  EXPECT_NEAR(bubble->frame().minX() + popover->layout().arrowPosition, point.x, 1);
  const NSRect area = scene.window->contentRect(scene.window->frame());
  EXPECT_GE(bubble->frame().minX(), area.minX()) << "inside its window";
  // Large enough for the text and its margins.
  const NSSize text = word->size();
  const NSRect body = bubble->contentView()->subviews().front()->frame();
  EXPECT_GE(body.width(), text.width + 24);
  EXPECT_GE(body.height(), text.height + 24);
  const auto label = bubble->contentView()->subviews().front()->accessibilityLabel().value_or("");
  EXPECT_EQ(label.rfind("serendipity\n", 0), 0u) << label;
  EXPECT_NE(label.find("serendipity (noun)\n1. "), std::string::npos) << "its senses follow: " << label;

  const auto capture = FrameCapture::of(*bubble);
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(capture.savePNG((dir / "definition.png").c_str()));
  int dark = 0;
  for (int x = 0; x < capture.width(); ++x)
    for (int y = 0; y < capture.height(); ++y)
      if (capture.pixel(x, y).red < 0.3 && capture.pixel(x, y).alpha > 0.9)
        ++dark;
  EXPECT_GT(dark, 200) << "the word is drawn in the label colour";

  // One at a time: another word replaces it, and a click elsewhere closes it.
  scene.anchor->showDefinition(std::make_shared<NSAttributedString>("quiet"), {60, 30});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_FALSE(bubble->isVisible());
  ASSERT_EQ(scene.window->childWindows().size(), 1u);
  TestEvents::click(*scene.other, {5, 5});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(scene.window->childWindows().empty());

  // Nothing to show.
  scene.anchor->showDefinition(std::make_shared<NSAttributedString>(""), {0, 0});
  make<NSView>(NSRect{0, 0, 10, 10})->showDefinition(word, {0, 0});
  EXPECT_TRUE(scene.window->childWindows().empty());
}
