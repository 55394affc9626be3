#include "KitTestSupport.h"

#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSWindowAnimator.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down every delegate call as "<window name> <call>".
class RecordingDelegate : public NSWindowDelegate {
public:
  explicit RecordingDelegate(std::vector<std::string>& log) : log_(log) {}
  bool windowShouldClose(NSWindow& w) override
  {
    note(w, "shouldClose");
    return allowClose;
  }
  void windowWillClose(NSWindow& w) override { note(w, "willClose"); }
  void windowDidBecomeKey(NSWindow& w) override { note(w, "didBecomeKey"); }
  void windowDidResignKey(NSWindow& w) override { note(w, "didResignKey"); }
  void windowDidBecomeMain(NSWindow& w) override { note(w, "didBecomeMain"); }
  void windowDidResignMain(NSWindow& w) override { note(w, "didResignMain"); }
  void windowDidMove(NSWindow& w) override { note(w, "didMove"); }
  void windowDidResize(NSWindow& w) override { note(w, "didResize"); }
  void windowDidEndLiveResize(NSWindow& w) override { note(w, "didEndLiveResize"); }
  void windowDidChangeScreen(NSWindow& w) override { note(w, "didChangeScreen"); }
  NSSize windowWillResize(NSWindow&, NSSize size) override
  {
    return {std::min(size.width, 500.0), std::max(size.height, 200.0)};
  }
  bool allowClose = true;

private:
  void note(NSWindow& w, const char* call) { log_.push_back(w.title() + " " + call); }
  std::vector<std::string>& log_;
};

std::shared_ptr<NSWindow> namedWindow(const std::string& title, NSWindowStyleMask style = NSWindowStyleMask::titled |
                                                                                      NSWindowStyleMask::closable |
                                                                                      NSWindowStyleMask::resizable)
{
  auto window = make<NSWindow>(NSRect{100, 100, 300, 200}, style);
  window->setTitle(title);
  return window;
}

TEST(WindowKeyAndMain, MovesSynchronouslyWithTheDelegateCallsInOrder)
{
  std::vector<std::string> log;
  auto delegate = std::make_shared<RecordingDelegate>(log);
  auto a = namedWindow("A");
  auto b = namedWindow("B");
  a->setDelegate(delegate);
  b->setDelegate(delegate);
  int keyNotes = 0;
  auto token = NotificationCenter::defaultCenter().addObserver(NSWindow::didBecomeKeyNotification, nullptr,
                                                               [&](const Notification&) { ++keyNotes; });

  b->makeKeyWindow();
  EXPECT_FALSE(b->isKeyWindow()) << "a window off screen cannot become key";

  a->makeKeyAndOrderFront({});
  b->makeKeyAndOrderFront({});
  EXPECT_TRUE(b->isKeyWindow());
  EXPECT_TRUE(b->isMainWindow());
  EXPECT_FALSE(a->isKeyWindow());
  EXPECT_FALSE(a->isMainWindow());
  EXPECT_EQ(NSWindow::keyWindow(), b.get());
  EXPECT_EQ(log, (std::vector<std::string>{"A didBecomeKey", "A didBecomeMain", "A didResignKey", "B didBecomeKey",
                                           "A didResignMain", "B didBecomeMain"}));
  EXPECT_EQ(keyNotes, 2);

  // A panel takes the keyboard but leaves main where it is.
  auto panel = make<NSPanel>(NSRect{0, 0, 100, 100});
  panel->makeKeyAndOrderFront({});
  EXPECT_TRUE(panel->isKeyWindow());
  EXPECT_TRUE(b->isMainWindow());

  // Ordering the key window out hands key to the frontmost window that can take it.
  log.clear();
  panel->orderOut({});
  EXPECT_TRUE(b->isKeyWindow());
  b->orderOut({});
  EXPECT_TRUE(a->isKeyWindow());
  EXPECT_TRUE(a->isMainWindow());
  EXPECT_EQ(log, (std::vector<std::string>{"B didBecomeKey", "B didResignKey", "B didResignMain", "A didBecomeKey",
                                           "A didBecomeMain"}));
  NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(WindowKeyAndMain, BorderlessWindowsNeedTheirClassToAgree)
{
  class KeyCapable : public NSWindow {
  public:
    using NSWindow::NSWindow;
    bool canBecomeKeyWindow() const override { return true; }
  };
  auto bare = make<NSWindow>(NSRect{0, 0, 50, 50}, NSWindowStyleMask::borderless);
  auto capable = make<KeyCapable>(NSRect{0, 0, 50, 50}, NSWindowStyleMask::borderless);
  bare->makeKeyAndOrderFront({});
  EXPECT_TRUE(bare->isVisible());
  EXPECT_FALSE(bare->isKeyWindow());
  capable->makeKeyAndOrderFront({});
  EXPECT_TRUE(capable->isKeyWindow());
  EXPECT_FALSE(capable->isMainWindow()) << "without a title bar it never becomes main";
}

TEST(WindowKeyAndMain, AClickInAnotherWindowMakesItKey)
{
  auto a = namedWindow("A");
  auto b = namedWindow("B");
  a->makeKeyAndOrderFront({});
  b->makeKeyAndOrderFront({});
  auto target = make<NSView>(NSRect{10, 10, 50, 50});
  a->contentView()->addSubview(target);
  TestEvents::click(*target, {5, 5});
  EXPECT_TRUE(a->isKeyWindow());
  EXPECT_FALSE(b->isKeyWindow());
}

TEST(WindowKeyAndMain, BothWindowsRedrawWhenKeyStatusMoves)
{
  // Focus rings and selection colours depend on it.
  auto a = namedWindow("A");
  auto b = namedWindow("B");
  auto inA = make<NSView>(NSRect{10, 10, 50, 50});
  auto inB = make<NSView>(NSRect{10, 10, 50, 50});
  a->contentView()->addSubview(inA);
  b->contentView()->addSubview(inB);
  a->makeKeyAndOrderFront({});
  inA->display();
  inB->display();
  b->makeKeyAndOrderFront({});
  EXPECT_TRUE(inA->needsDisplay());
  EXPECT_TRUE(inB->needsDisplay());
}

TEST(WindowFirstResponder, EachWindowKeepsItsOwnAndTabStaysInTheKeyWindow)
{
  auto a = namedWindow("A");
  auto b = namedWindow("B");
  // A form: two fields in a row, a group below holding two more, in tree order
  // different from the visual order.
  auto group = make<NSView>(NSRect{0, 0, 300, 100});
  auto lower2 = make<FocusView>(NSRect{150, 40, 100, 20});
  auto lower1 = make<FocusView>(NSRect{10, 40, 100, 20});
  group->addSubview(lower2);
  group->addSubview(lower1);
  auto upper2 = make<FocusView>(NSRect{150, 150, 100, 20});
  auto upper1 = make<FocusView>(NSRect{10, 150, 100, 20});
  a->contentView()->addSubview(group);
  a->contentView()->addSubview(upper2);
  a->contentView()->addSubview(upper1);
  auto other = make<FocusView>(NSRect{10, 10, 100, 20});
  b->contentView()->addSubview(other);
  a->setInitialFirstResponder(upper1);

  a->makeKeyAndOrderFront({});
  EXPECT_EQ(a->firstResponder(), upper1) << "the initial first responder takes the keyboard when the window is key";
  std::vector<std::shared_ptr<NSResponder>> visited;
  for (int i = 0; i < 4; ++i) {
    TestEvents::pressKey(*a, NSKeyCode::tab);
    visited.push_back(a->firstResponder());
  }
  EXPECT_EQ(visited, (std::vector<std::shared_ptr<NSResponder>>{upper2, lower1, lower2, upper1}));

  TestEvents::pressKey(*a, NSKeyCode::tab);
  const int entered = upper2->became;
  b->makeKeyAndOrderFront({});
  b->makeFirstResponder(other);
  EXPECT_EQ(a->firstResponder(), upper2) << "a window that resigns key keeps its first responder";
  TestEvents::pressKey(*b, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(b->firstResponder(), other) << "the loop of a window with one key view stays on it";
  EXPECT_EQ(a->firstResponder(), upper2);

  a->makeKeyAndOrderFront({});
  EXPECT_EQ(a->firstResponder(), upper2);
  EXPECT_EQ(upper2->became, entered) << "becoming key again does not re-enter the first responder";
}

TEST(WindowClosing, PerformCloseAsksAndCloseNeverDoes)
{
  std::vector<std::string> log;
  auto delegate = std::make_shared<RecordingDelegate>(log);
  int willCloseNotes = 0;
  auto token = NotificationCenter::defaultCenter().addObserver(NSWindow::willCloseNotification, nullptr,
                                                               [&](const Notification&) { ++willCloseNotes; });

  struct Case {
    const char* name;
    bool closable;
    bool allow;
    bool closes;
    std::vector<std::string> calls;
    int beeps;
  };
  const Case cases[] = {
      {"refused", true, false, false, {"refused shouldClose"}, 0},
      {"agreed", true, true, true, {"agreed shouldClose", "agreed willClose", "agreed didResignKey", "agreed didResignMain"}, 0},
      {"not closable", false, true, false, {}, 1},
  };
  for (const auto& c : cases) {
    log.clear();
    const int beepsBefore = AppRecords::beeps();
    auto style = NSWindowStyleMask::titled;
    if (c.closable)
      style.insert(NSWindowStyleMask::closable);
    auto window = namedWindow(c.name, style);
    window->makeKeyAndOrderFront({});
    window->setDelegate(delegate);
    delegate->allowClose = c.allow;
    window->performClose({});
    EXPECT_EQ(log, c.calls) << c.name;
    EXPECT_EQ(!window->isVisible(), c.closes) << c.name;
    EXPECT_EQ(AppRecords::beeps() - beepsBefore, c.beeps) << c.name;
    const auto open = NSWindow::openWindows();
    EXPECT_EQ(std::find(open.begin(), open.end(), window) == open.end(), c.closes) << c.name;
  }
  EXPECT_EQ(willCloseNotes, 1);

  // close() skips the question, and a second close() does nothing.
  log.clear();
  auto window = namedWindow("direct");
  window->makeKeyAndOrderFront({});
  window->setDelegate(delegate);
  delegate->allowClose = false;
  window->close();
  window->close();
  window->performClose({});
  EXPECT_EQ(log, (std::vector<std::string>{"direct willClose", "direct didResignKey", "direct didResignMain"}));
  EXPECT_FALSE(window->isKeyWindow());
  EXPECT_EQ(NSWindow::keyWindow(), nullptr);
  NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(WindowClosing, ClosingStopsTheWindowsModalSessionAndOrdersItsChildrenOut)
{
  auto parent = namedWindow("parent");
  auto child = namedWindow("child", NSWindowStyleMask::borderless);
  parent->makeKeyAndOrderFront({});
  parent->addChildWindow(child, NSWindowOrderingMode::above);
  EXPECT_TRUE(child->isVisible()) << "a child of a window on screen is ordered in with it";
  EXPECT_EQ(child->parent(), parent);

  ModalScripts::push([](NSWindow& window) { window.close(); });
  EXPECT_EQ(NSModalSession::runModal(parent, {"parent"}), NSModalResponseStop);
  EXPECT_FALSE(child->isVisible());
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_TRUE(parent->childWindows().empty());
}

TEST(WindowChildren, FollowTheirParentsMovesAndOrder)
{
  auto parent = namedWindow("parent");
  auto child = namedWindow("child", NSWindowStyleMask::borderless);
  child->setFrame({150, 120, 40, 40});
  parent->addChildWindow(child, NSWindowOrderingMode::above);
  EXPECT_FALSE(child->isVisible()) << "the parent is not on screen yet";
  parent->orderFront({});
  EXPECT_TRUE(child->isVisible());
  parent->setFrameOrigin({110, 90});
  EXPECT_EQ(child->frame(), (NSRect{160, 110, 40, 40}));
  parent->orderOut({});
  EXPECT_FALSE(child->isVisible());
  parent->removeChildWindow(child);
  parent->setFrameOrigin({0, 0});
  EXPECT_EQ(child->frame().origin, (NSPoint{160, 110})) << "a detached child stays where it is";
}

TEST(WindowContent, TheContentViewSitsInTheFrameViewAndTheChainGoesToTheController)
{
  auto window = namedWindow("W");
  auto content = window->contentView();
  auto frameView = content->superview();
  ASSERT_NE(frameView, nullptr);
  EXPECT_EQ(frameView->window(), window);
  EXPECT_EQ(frameView->frame(), (NSRect{0, 0, 300, 200}));

  window->setContentSize({400, 250});
  EXPECT_EQ(window->frame(), (NSRect{100, 50, 400, 250})) << "the top edge stays";
  EXPECT_EQ(content->frame(), (NSRect{0, 0, 400, 250}));

  auto controller = make<NSWindowController>(window);
  EXPECT_EQ(window->windowController(), controller);
  EXPECT_EQ(content->nextResponder(), window) << "past the frame view";
  EXPECT_EQ(window->nextResponder(), controller);
  controller->addAction("openRecentBook:", [](const std::any&) {});
  EXPECT_TRUE(content->tryToPerform("openRecentBook:", {}));
}

TEST(WindowGeometry, ScreenConversionsAndScreens)
{
  NSPlatformSettings::shared().setScreens({
      {{0, 0, 1440, 900}, {0, 0, 1440, 875}, 2},
      {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}, 1},
  });
  auto screens = NSScreen::screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(NSScreen::screens()[1], screens[1]) << "the same display answers the same object";

  auto window = make<NSWindow>(NSRect{100, 100, 400, 300});
  std::vector<std::string> log;
  auto delegate = std::make_shared<RecordingDelegate>(log);
  window->setDelegate(delegate);
  EXPECT_EQ(window->convertToScreen(NSRect{10, 20, 30, 40}), (NSRect{110, 120, 30, 40}));
  EXPECT_EQ(window->convertPointFromScreen({150, 150}), (NSPoint{50, 50}));
  EXPECT_EQ(window->screen(), screens[0]);
  EXPECT_EQ(window->backingScaleFactor(), 2);

  window->setFrameOrigin({1500, 100});
  EXPECT_EQ(window->screen(), screens[1]);
  EXPECT_EQ(window->backingScaleFactor(), 1);
  window->setFrameOrigin({1300, 100}); // 140 on the first screen, 260 on the second
  EXPECT_EQ(window->screen(), screens[1]);
  window->setFrameOrigin({-5000, 100});
  EXPECT_EQ(window->screen(), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), " didChangeScreen"), 2) << "to the second screen, then off both";

  EXPECT_EQ(NSScreen::main(), screens[0]) << "no key window: the primary screen";
  auto other = make<NSWindow>(NSRect{1600, 200, 100, 100});
  other->makeKeyAndOrderFront({});
  EXPECT_EQ(NSScreen::main(), screens[1]) << "the screen of the key window";

  window->setFrameOrigin({0, 0});
  window->center();
  EXPECT_EQ(window->frame(), (NSRect{520, 383, 400, 300})) << "a third of the free height above";
  EXPECT_EQ(window->cascadeTopLeft({50, 800}), (NSPoint{70, 780}));
  EXPECT_EQ(window->frame(), (NSRect{50, 500, 400, 300}));

  NSPlatformSettings::shared().setScreens({{{0, 0, 800, 600}, {0, 0, 800, 600}, 1}});
  EXPECT_NE(NSScreen::screens()[0], screens[0]) << "a changed display is a new screen";
}

TEST(WindowGeometry, UserResizesAskTheDelegateAndEndAfterAQuietMoment)
{
  std::vector<std::string> log;
  auto delegate = std::make_shared<RecordingDelegate>(log);
  auto window = namedWindow("W");
  window->setDelegate(delegate);
  window->hostGeometryChanged({100, 100, 700, 150});
  EXPECT_EQ(window->frame(), (NSRect{100, 50, 500, 200})) << "the delegate's size, top edge kept";
  MainScheduler::main().endTurn();
  EXPECT_EQ(window->contentView()->frame().size, (NSSize{500, 200}));
  window->hostGeometryChanged({100, 40, 510, 210});
  EXPECT_EQ(log, (std::vector<std::string>{"W didResize", "W didMove", "W didResize", "W didMove"}));
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(log.size(), 4u) << "still resizing";
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(log.back(), "W didEndLiveResize");
  EXPECT_EQ(std::count(log.begin(), log.end(), "W didEndLiveResize"), 1);
}

TEST(WindowGeometry, AFrameSetBelowTheMinimumStandsAndTheMinimumBoundsDragsAboveIt)
{
  auto window = make<NSWindow>(NSRect{100, 100, 400, 300});
  window->setMinSize({850, 500});
  EXPECT_EQ(window->host().width(), 400) << "the desktop does not grow it";
  EXPECT_EQ(window->frame().size, (NSSize{400, 300}));
  window->setFrame({100, 100, 1000, 700}, true);
  EXPECT_EQ(window->host().minimumSize().width(), 850);
  window->setFrame({100, 100, 600, 400}, true);
  EXPECT_EQ(window->host().width(), 600);
  EXPECT_EQ(window->contentView()->frame().size, (NSSize{600, 400}));
}

// A window whose title is hidden over its content moves by the title bar's strip: on a
// plain view that draws the bar (which swallows the press) or a plain label, not on a
// button or a label that can be selected, and nowhere below the strip or in a window
// with a frame of the desktop's.
TEST(WindowLook, TheStripOfAHiddenTitleBarMovesTheWindowOverItsPlainViews)
{
  const auto standard = NSWindowStyleMask::titled | NSWindowStyleMask::closable | NSWindowStyleMask::resizable;
  const auto window = [&](bool hidden) {
    auto made = make<NSWindow>(NSRect{0, 0, 300, 200}, standard | NSWindowStyleMask::fullSizeContentView);
    if (hidden) {
      made->setTitleVisibility(NSWindowTitleVisibility::hidden);
      made->setTitlebarAppearsTransparent(true);
    }
    // The bar drawn by the content: a plain view along the top holding its controls.
    auto bar = make<NSView>(NSRect{0, 172, 300, 28});
    auto button = make<NSButton>(NSRect{260, 4, 20, 20});
    auto title = NSTextField::labelWithString("Title");
    title->setFrame({80, 4, 100, 20});
    auto selectable = NSTextField::labelWithString("Page 4");
    selectable->setSelectable(true);
    selectable->setFrame({190, 4, 60, 20});
    bar->addSubview(button);
    bar->addSubview(title);
    bar->addSubview(selectable);
    made->contentView()->addSubview(bar);
    return made;
  };
  struct Case {
    const char* where;
    NSPoint point;
    bool moves;
  };
  const Case cases[] = {
      {"the bar's plain ground", {40, 186}, true},
      {"the plain title", {120, 186}, true},
      {"a button", {270, 186}, false},
      {"a label that can be selected", {220, 186}, false},
      {"below the strip", {40, 160}, false},
  };
  const auto hidden = window(true);
  for (const auto& c : cases)
    EXPECT_EQ(hidden->pressMovesWindow(c.point), c.moves) << c.where;
  EXPECT_FALSE(window(false)->pressMovesWindow({40, 186})) << "the desktop's title bar moves a framed window";
  hidden->setMovable(false);
  EXPECT_FALSE(hidden->pressMovesWindow({40, 186})) << "a window that may not move";
}

TEST(WindowLook, StylesMapToTheDesktopsFrame)
{
  using Style = detail::WindowHost::Style;
  struct Case {
    const char* name;
    NSWindowStyleMask mask;
    bool hiddenTransparentTitle;
    bool frameless;
    bool closeButton; // frameless but titled and closable: the mouse still closes it
  };
  const auto standard = NSWindowStyleMask::titled | NSWindowStyleMask::closable | NSWindowStyleMask::resizable;
  const auto fullSize = NSWindowStyleMask::fullSizeContentView;
  const Case cases[] = {
      {"standard", standard, false, false, false},
      {"borderless", NSWindowStyleMask::borderless, false, true, false},
      {"hidden title over full-size content", standard | fullSize, true, true, true},
      {"the same, not closable", NSWindowStyleMask::titled | fullSize, true, true, false},
      {"hidden title, content below the bar", standard, true, false, false},
  };
  for (const auto& c : cases) {
    auto window = make<NSWindow>(NSRect{0, 0, 100, 100}, c.mask);
    if (c.hiddenTransparentTitle) {
      window->setTitleVisibility(NSWindowTitleVisibility::hidden);
      window->setTitlebarAppearsTransparent(true);
    }
    EXPECT_EQ(window->isFrameless(), c.frameless) << c.name;
    EXPECT_EQ(window->host().windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless) << c.name;
    auto* control = window->host().findChild<QAbstractButton*>("closeButton");
    EXPECT_EQ(control && !control->isHidden(), c.closeButton) << c.name;
    if (control && !control->isHidden()) {
      window->makeKeyAndOrderFront({});
      control->click();
      EXPECT_FALSE(window->isVisible()) << c.name << ": its control closes it";
    }
  }

  Style closableOnly;
  closableOnly.miniaturizable = false;
  closableOnly.resizable = false;
  const auto flags = detail::WindowHost::flags(closableOnly);
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  auto floating = make<NSWindow>(NSRect{0, 0, 100, 100});
  floating->setLevel(NSWindowLevel::floating);
  EXPECT_TRUE(floating->host().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  floating->setLevel(NSWindowLevel::normal);
  EXPECT_FALSE(floating->host().windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  auto parent = make<NSWindow>(NSRect{0, 0, 100, 100});
  parent->addChildWindow(floating, NSWindowOrderingMode::above);
  EXPECT_EQ(floating->host().windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "a child window is a tool window";

  auto fixed = make<NSWindow>(NSRect{0, 0, 120, 80}, NSWindowStyleMask::titled);
  EXPECT_EQ(fixed->host().minimumSize(), fixed->host().maximumSize()) << "not resizable: the size is fixed";
}

// A frameless popup has no frame of the desktop's round it: a line round what it paints
// (here a panel on a clear window) keeps it apart from what lies behind, in either look,
// unless the window has no shadow; a framed window needs none.
TEST(WindowLook, AFramelessWindowShowsTheEdgeOfWhatItPaints)
{
  struct Case {
    const char* name;
    bool frameless;
    bool shadow;
    NSAppearance::Name look;
    bool edged;
  };
  const Case cases[] = {
      {"light", true, true, NSAppearance::Name::aqua, true},
      {"dark", true, true, NSAppearance::Name::darkAqua, true},
      {"without a shadow", true, false, NSAppearance::Name::aqua, false},
      {"framed", false, true, NSAppearance::Name::aqua, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = make<NSWindow>(NSRect{0, 0, 120, 100}, NSWindowStyleMask::titled | NSWindowStyleMask::fullSizeContentView);
    if (c.frameless) {
      window->setTitleVisibility(NSWindowTitleVisibility::hidden);
      window->setTitlebarAppearsTransparent(true);
    }
    window->setHasShadow(c.shadow);
    window->setAppearance(NSAppearance::named(c.look));
    window->setBackgroundColor(NSColor::clear());
    auto root = make<NSView>(NSRect{0, 0, 120, 100});
    auto panel = make<NSView>(NSRect{20, 20, 80, 60});
    panel->setWantsLayer(true);
    const bool dark = c.look == NSAppearance::Name::darkAqua;
    const CGColor fill = dark ? CGColor{0.15, 0.15, 0.15, 1} : CGColor{1, 1, 1, 1};
    panel->layer()->setBackgroundColor(fill);
    root->addSubview(panel);
    window->setContentView(root);
    window->makeKeyAndOrderFront({});
    window->host().show(); // as on a display
    const auto frame = FrameCapture::onScreen(*window);
    // The panel's left edge is column 20, window rows 20..79 from the top.
    const CGColor inside = frame.pixel(60, 50);
    const CGColor edge = frame.pixel(20, 50);
    EXPECT_NEAR(inside.red, fill.red, 0.02) << "the panel itself";
    if (c.edged)
      EXPECT_GT(dark ? edge.red - inside.red : inside.red - edge.red, 0.1) << "its edge stands out";
    else
      EXPECT_NEAR(edge.red, inside.red, 0.02) << "no edge";
    window->host().hide();
  }
}

TEST(WindowLook, AlphaFadesThroughTheAnimator)
{
  auto window = namedWindow("W");
  window->setAlphaValue(0);
  bool done = false;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(2.0);
        window->animator().setAlphaValue(1.0);
      },
      [&] { done = true; });
  VirtualScheduler::current().advance(1.0);
  EXPECT_GT(window->alphaValue(), 0.1);
  EXPECT_LT(window->alphaValue(), 0.9);
  VirtualScheduler::current().advance(1.1);
  EXPECT_TRUE(done);
  EXPECT_EQ(window->alphaValue(), 1.0);
  EXPECT_DOUBLE_EQ(window->host().windowOpacity(), 1.0);
}

} // namespace
