#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/testing/WindowFaults.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/TabFrame.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NSException.h"
#include "platform/foundation/NotificationCenter.h"

#include "platform/appkit/graphics/NSColor.h"

#include <QEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const NSWindowStyleMask standard = NSWindowStyleMask::titled | NSWindowStyleMask::closable |
                                   NSWindowStyleMask::miniaturizable | NSWindowStyleMask::resizable;

std::shared_ptr<NSWindow> named(const std::string& title, NSWindowStyleMask style = standard)
{
  auto window = make<NSWindow>(NSRect{100, 100, 400, 300}, style);
  window->setTitle(title);
  return window;
}

class FrameRecorder : public NSObject, public NSWindowDelegate {
public:
  explicit FrameRecorder(std::vector<std::string>& log) : log_(log) {}
  bool windowShouldClose(NSWindow& window) override
  {
    const NSEvent* event = NSEvent::currentEvent();
    note(window, event && event->type() == NSEventType::leftMouseUp && event->window().get() == &window
                     ? "shouldClose after a click"
                     : "shouldClose");
    return true;
  }
  void windowWillClose(NSWindow& w) override { note(w, "willClose"); }
  void windowWillMiniaturize(NSWindow& w) override { note(w, "willMiniaturize"); }
  void windowDidResignKey(NSWindow& w) override { note(w, "didResignKey"); }
  void windowDidBecomeKey(NSWindow& w) override { note(w, "didBecomeKey"); }
  void windowDidEnterFullScreen(NSWindow& w) override { note(w, "didEnterFullScreen"); }
  void windowDidExitFullScreen(NSWindow& w) override { note(w, "didExitFullScreen"); }
  NSApplicationPresentationOptions window(NSWindow& w, NSApplicationPresentationOptions proposed) override
  {
    note(w, "presentationOptions" + std::string(proposed.contains(NSApplicationPresentationOptions::fullScreen)
                                                     ? " with full screen"
                                                     : ""));
    return proposed;
  }

private:
  void note(NSWindow& w, const std::string& call) { log_.push_back(w.title() + " " + call); }
  std::vector<std::string>& log_;
};

// An object that answers one action and remembers the sender's window.
class ButtonTarget : public NSObject {
public:
  explicit ButtonTarget(std::string action) : action_(std::move(action)) {}
  void didMake() override
  {
    addAction(action_, [this](const std::any& sender) {
      ++calls;
      auto view = std::dynamic_pointer_cast<NSView>(std::any_cast<std::shared_ptr<NSObject>>(sender));
      senderWindow = view ? view->window().get() : nullptr;
    });
  }
  int calls = 0;
  NSWindow* senderWindow = nullptr;

private:
  std::string action_;
};

TEST(WindowButtons, ProxiesSendTheirActionAndFollowTheStyle)
{
  auto window = named("W");
  auto close = window->standardWindowButton(NSWindowButton::closeButton);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(window->standardWindowButton(NSWindowButton::closeButton), close) << "one proxy per button";
  EXPECT_EQ(close->window(), window) << "its window is known";
  EXPECT_TRUE(close->isHidden()) << "never on screen: the frame draws the real one";
  EXPECT_EQ(close->action(), std::optional<std::string>("performClose:"));
  EXPECT_EQ(window->standardWindowButton(NSWindowButton::miniaturizeButton)->action(),
            std::optional<std::string>("performMiniaturize:"));
  EXPECT_EQ(window->standardWindowButton(NSWindowButton::zoomButton)->action(),
            std::optional<std::string>("performZoom:"));
  EXPECT_EQ(named("bare", NSWindowStyleMask::borderless)->standardWindowButton(NSWindowButton::closeButton), nullptr);

  window->setStyleMask(NSWindowStyleMask::titled | NSWindowStyleMask::resizable);
  EXPECT_FALSE(window->standardWindowButton(NSWindowButton::closeButton)->isEnabled());
  EXPECT_FALSE(window->standardWindowButton(NSWindowButton::miniaturizeButton)->isEnabled());
  EXPECT_TRUE(window->standardWindowButton(NSWindowButton::zoomButton)->isEnabled());
}

// Counts the times a widget is hidden.
class HideCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override
  {
    hides += event->type() == QEvent::Hide;
    return false;
  }
  int hides = 0;
};

// A popup is often shown first and styled after: its window must still show, and the
// same native window, never hidden: a window hidden and shown again at once can lose a
// busy window manager, which then leaves it unmapped.
TEST(WindowButtons, AShownWindowStaysShownWhenItsStyleChanges)
{
  auto window = named("W");
  auto& host = window->host();
  host.show();
  const auto native = host.winId();
  HideCounter counter;
  host.installEventFilter(&counter);
  window->setStyleMask(NSWindowStyleMask::borderless);
  window->setLevel(NSWindowLevel::floating);
  window->setBackgroundColor(NSColor::clear());
  auto parent = named("P");
  parent->addChildWindow(window, NSWindowOrderingMode::above);
  EXPECT_TRUE(host.isVisible());
  EXPECT_EQ(counter.hides, 0);
  EXPECT_EQ(host.winId(), native);
  EXPECT_TRUE(host.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(host.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(host.windowHandle()->flags(), host.windowFlags()) << "the native window has them too";
  host.removeEventFilter(&counter);
  host.hide();
  window->setStyleMask(NSWindowStyleMask::titled);
  EXPECT_FALSE(host.isVisible()) << "a hidden one stays hidden";
}

TEST(WindowButtons, TheFramesCloseRequestClicksTheCloseButton)
{
  std::vector<std::string> log;
  auto recorder = make<FrameRecorder>(log);
  auto window = named("W");
  window->setDelegate(recorder);
  window->makeKeyAndOrderFront({});
  log.clear();

  // Retargeted, as the window manager does with its windows.
  auto target = make<ButtonTarget>("redXCloseWindow:");
  auto close = window->standardWindowButton(NSWindowButton::closeButton);
  close->setTarget(target);
  close->setAction(std::string("redXCloseWindow:"));
  window->hostCloseRequested();
  EXPECT_EQ(target->calls, 1);
  EXPECT_EQ(target->senderWindow, window.get());
  EXPECT_TRUE(window->isVisible()) << "the target decides";
  EXPECT_TRUE(log.empty());

  // Its own target and action: performClose(_:) with the click as the current event.
  close->setTarget(window);
  close->setAction(std::string("performClose:"));
  window->hostCloseRequested();
  EXPECT_EQ(log, (std::vector<std::string>{"W shouldClose after a click", "W willClose", "W didResignKey"}));
  EXPECT_FALSE(window->isVisible());

  // Without the closable flag the request does nothing.
  log.clear();
  auto fixed = named("F", NSWindowStyleMask::titled);
  fixed->setDelegate(recorder);
  fixed->makeKeyAndOrderFront({});
  ASSERT_TRUE(fixed->isVisible());
  log.clear();
  fixed->hostCloseRequested();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(fixed->isVisible());
}

TEST(WindowButtons, TheFramesMinimiseAndMaximiseRequestsClickTheirButtons)
{
  auto window = named("W");
  window->makeKeyAndOrderFront({});
  window->hostMiniaturizeChanged(true);
  EXPECT_TRUE(window->isMiniaturized());
  window->hostMiniaturizeChanged(false);
  EXPECT_FALSE(window->isMiniaturized()) << "brought back from the task list";
  EXPECT_TRUE(window->isKeyWindow());

  auto target = make<ButtonTarget>("keepWindow:");
  auto miniaturize = window->standardWindowButton(NSWindowButton::miniaturizeButton);
  miniaturize->setTarget(target);
  miniaturize->setAction(std::string("keepWindow:"));
  window->hostMiniaturizeChanged(true);
  EXPECT_EQ(target->calls, 1);
  EXPECT_FALSE(window->isMiniaturized()) << "a retargeted button decides otherwise";

  window->hostMaximizeChanged(true);
  EXPECT_TRUE(window->isZoomed());
  window->hostMaximizeChanged(false);
  EXPECT_FALSE(window->isZoomed());
}

TEST(WindowMiniaturize, TheWindowLeavesTheScreenWithItsChildrenAndKeyMovesOn)
{
  std::vector<std::string> log;
  auto recorder = make<FrameRecorder>(log);
  auto back = named("Back");
  auto front = named("Front");
  auto child = make<NSWindow>(NSRect{120, 120, 40, 40}, NSWindowStyleMask::borderless);
  back->makeKeyAndOrderFront({});
  front->makeKeyAndOrderFront({});
  front->addChildWindow(child, NSWindowOrderingMode::above);
  back->setDelegate(recorder);
  front->setDelegate(recorder);
  int notes = 0;
  auto token = NotificationCenter::defaultCenter().addObserver(NSWindow::willMiniaturizeNotification, nullptr,
                                                               [&](const Notification&) { ++notes; });
  log.clear();
  EXPECT_TRUE(front->perform("performMiniaturize:", std::any()));
  EXPECT_EQ(log, (std::vector<std::string>{"Front willMiniaturize", "Front didResignKey", "Back didBecomeKey"}));
  EXPECT_EQ(notes, 1);
  EXPECT_TRUE(front->isMiniaturized());
  EXPECT_FALSE(front->isVisible());
  EXPECT_FALSE(child->isVisible());
  EXPECT_TRUE(back->isKeyWindow());
  EXPECT_EQ(NSApp->windows().size(), 3u) << "still one of the application's windows";

  front->makeKeyAndOrderFront({});
  EXPECT_FALSE(front->isMiniaturized()) << "ordering it front brings it back";
  EXPECT_TRUE(front->isKeyWindow());
  EXPECT_TRUE(child->isVisible());

  auto fixed = named("Fixed", NSWindowStyleMask::titled | NSWindowStyleMask::closable);
  fixed->makeKeyAndOrderFront({});
  fixed->performMiniaturize({});
  EXPECT_FALSE(fixed->isMiniaturized());
  EXPECT_EQ(AppRecords::beeps(), 1) << "no miniaturise button: a beep";
  fixed->miniaturize({});
  EXPECT_TRUE(fixed->isMiniaturized()) << "code may miniaturise any window";
  NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(WindowMiniaturize, ATabMiniaturisesItsWholeGroup)
{
  auto a = named("A");
  auto b = named("B");
  a->makeKeyAndOrderFront({});
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  b->miniaturize({});
  EXPECT_TRUE(a->isMiniaturized());
  EXPECT_TRUE(b->isMiniaturized());
  EXPECT_EQ(NSApp->keyWindow(), nullptr);
  b->deminiaturize({});
  EXPECT_FALSE(a->isMiniaturized());
  EXPECT_TRUE(b->isKeyWindow()) << "the window brought back is selected and key";
}

TEST(WindowZoom, ZoomFillsTheVisibleFrameAndComesBack)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  auto window = named("W");
  window->makeKeyAndOrderFront({});
  window->performZoom({});
  EXPECT_TRUE(window->isZoomed());
  EXPECT_EQ(window->frame(), (NSRect{0, 40, 1440, 835}));
  window->zoom({});
  EXPECT_FALSE(window->isZoomed());
  EXPECT_EQ(window->frame(), (NSRect{100, 100, 400, 300}));

  auto fixed = named("Fixed", NSWindowStyleMask::titled);
  fixed->performZoom({});
  EXPECT_FALSE(fixed->isZoomed());
  EXPECT_EQ(AppRecords::beeps(), 1);
}

TEST(WindowFullScreen, EnteringFillsTheScreenAndLeavingRestoresTheFrame)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  std::vector<std::string> log;
  auto recorder = make<FrameRecorder>(log);
  auto window = named("W");
  window->setDelegate(recorder);
  window->makeKeyAndOrderFront({});
  std::vector<std::string> notes;
  auto& center = NotificationCenter::defaultCenter();
  auto entered = center.addObserver(NSWindow::didEnterFullScreenNotification, nullptr,
                                    [&](const Notification&) { notes.push_back("entered"); });
  auto exited = center.addObserver(NSWindow::didExitFullScreenNotification, nullptr,
                                   [&](const Notification&) { notes.push_back("exited"); });
  log.clear();

  EXPECT_TRUE(window->perform("toggleFullScreen:", std::any()));
  EXPECT_TRUE(window->styleMask().contains(NSWindowStyleMask::fullScreen));
  EXPECT_EQ(window->frame(), (NSRect{0, 0, 1440, 900})) << "the whole screen, not only its visible frame";
  EXPECT_EQ(log, (std::vector<std::string>{"W presentationOptions with full screen", "W didEnterFullScreen"}));

  window->setStyleMask(standard);
  EXPECT_TRUE(window->styleMask().contains(NSWindowStyleMask::fullScreen)) << "code cannot drop the flag";

  window->toggleFullScreen({});
  EXPECT_FALSE(window->styleMask().contains(NSWindowStyleMask::fullScreen));
  EXPECT_EQ(window->frame(), (NSRect{100, 100, 400, 300}));
  EXPECT_EQ(log.back(), "W didExitFullScreen");
  EXPECT_EQ(notes, (std::vector<std::string>{"entered", "exited"}));

  struct Case {
    const char* name;
    NSWindowStyleMask style;
    bool fullScreenNone;
  };
  const Case refused[] = {
      {"not resizable", NSWindowStyleMask::titled | NSWindowStyleMask::closable, false},
      {"full screen none", standard, true},
  };
  for (const auto& c : refused) {
    auto other = named(c.name, c.style);
    if (c.fullScreenNone)
      other->setCollectionBehavior(NSWindowCollectionBehavior::fullScreenNone);
    other->makeKeyAndOrderFront({});
    other->toggleFullScreen({});
    EXPECT_FALSE(other->styleMask().contains(NSWindowStyleMask::fullScreen)) << c.name;
  }
  center.removeObserver(entered);
  center.removeObserver(exited);
}

// Without a mouse: Escape that nothing in the window takes leaves full screen, and the
// menu item names what choosing it will do.
TEST(WindowFullScreen, EscapeLeavesItAndTheMenuItemSaysWhichWayItGoes)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  auto window = named("W");
  auto page = make<FocusView>(NSRect{0, 0, 400, 300});
  window->setContentView(page);
  window->makeKeyAndOrderFront({});
  ASSERT_TRUE(window->makeFirstResponder(page));
  NSMenuItem item("Enter Full Screen", "toggleFullScreen:");
  EXPECT_EQ(window->validateMenuItem(item), std::optional<bool>(true));
  EXPECT_EQ(item.title(), "Enter Full Screen");

  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_FALSE(window->styleMask().contains(NSWindowStyleMask::fullScreen)) << "Escape never enters it";

  struct Case {
    const char* how;
    std::function<void()> escape;
  };
  const Case cases[] = {
      {"a key the page leaves", [&] { TestEvents::pressKey(*window, NSKeyCode::escape); }},
      {"the cancel command of an editor", [&] { page->doCommand("cancelOperation:"); }},
  };
  for (const auto& c : cases) {
    window->toggleFullScreen({});
    ASSERT_TRUE(window->styleMask().contains(NSWindowStyleMask::fullScreen)) << c.how;
    window->validateMenuItem(item);
    EXPECT_EQ(item.title(), "Exit Full Screen") << c.how;
    c.escape();
    EXPECT_FALSE(window->styleMask().contains(NSWindowStyleMask::fullScreen)) << c.how;
    EXPECT_EQ(window->frame(), (NSRect{100, 100, 400, 300})) << c.how;
    EXPECT_EQ(window->firstResponder(), page) << c.how;
    window->validateMenuItem(item);
    EXPECT_EQ(item.title(), "Enter Full Screen") << c.how;
  }
}

TEST(WindowFullScreen, AppliesToTheWholeTabGroup)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  auto a = named("A");
  auto b = named("B");
  a->makeKeyAndOrderFront({});
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  a->toggleFullScreen({});
  for (const auto& window : {a, b}) {
    EXPECT_TRUE(window->styleMask().contains(NSWindowStyleMask::fullScreen)) << window->title();
    EXPECT_EQ(window->frame(), (NSRect{0, 0, 1440, 900})) << window->title();
  }
  EXPECT_EQ(b->contentView()->frame().size, (NSSize{1440, 900 - detail::TabBar::height})) << "below the tab bar";

  b->close();
  EXPECT_FALSE(b->styleMask().contains(NSWindowStyleMask::fullScreen)) << "a closed tab leaves full screen";
  EXPECT_TRUE(a->styleMask().contains(NSWindowStyleMask::fullScreen)) << "the rest of the group stays";
  const NSRect groupFrame{100, 100, 400, 300};
  b->makeKeyAndOrderFront({});
  EXPECT_EQ(b->frame(), groupFrame) << "reopened where the group was before full screen";
  a->toggleFullScreen({});
  EXPECT_EQ(a->frame(), groupFrame) << "the frame before full screen, now without a tab bar";
}

// Each notification of a window, posted with the window as its object, for what
// causes it.
TEST(WindowNotifications, EachIsPostedWithTheWindowForItsCause)
{
  NSPlatformSettings::shared().setScreens({
      {{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1},
      {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}, 1},
  });
  struct Case {
    const char* name;
    std::function<void(NSWindow& window, NSWindow& other)> cause;
  };
  const Case cases[] = {
      {NSWindow::didBecomeKeyNotification, [](NSWindow& w, NSWindow&) { w.makeKeyAndOrderFront({}); }},
      {NSWindow::didResignKeyNotification,
       [](NSWindow& w, NSWindow& o) {
         w.makeKeyAndOrderFront({});
         o.makeKeyAndOrderFront({});
       }},
      {NSWindow::didBecomeMainNotification, [](NSWindow& w, NSWindow&) { w.makeKeyAndOrderFront({}); }},
      {NSWindow::didResignMainNotification,
       [](NSWindow& w, NSWindow& o) {
         w.makeKeyAndOrderFront({});
         o.makeKeyAndOrderFront({});
       }},
      {NSWindow::willCloseNotification, [](NSWindow& w, NSWindow&) { w.close(); }},
      {NSWindow::didMoveNotification, [](NSWindow& w, NSWindow&) { w.setFrameOrigin({10, 10}); }},
      {NSWindow::didResizeNotification, [](NSWindow& w, NSWindow&) { w.setContentSize({200, 100}); }},
      {NSWindow::didEndLiveResizeNotification,
       [](NSWindow& w, NSWindow&) {
         w.hostGeometryChanged({100, 100, 450, 300});
         VirtualScheduler::current().advance(1);
       }},
      {NSWindow::didChangeScreenNotification, [](NSWindow& w, NSWindow&) { w.setFrameOrigin({1600, 100}); }},
      {NSWindow::didEnterFullScreenNotification,
       [](NSWindow& w, NSWindow&) {
         w.makeKeyAndOrderFront({});
         w.toggleFullScreen({});
       }},
      {NSWindow::didExitFullScreenNotification,
       [](NSWindow& w, NSWindow&) {
         w.makeKeyAndOrderFront({});
         w.toggleFullScreen({});
         w.toggleFullScreen({});
       }},
      {NSWindow::willMiniaturizeNotification,
       [](NSWindow& w, NSWindow&) {
         w.makeKeyAndOrderFront({});
         w.miniaturize({});
       }},
  };
  for (const auto& c : cases) {
    auto window = named("W");
    auto other = named("O");
    int posted = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(c.name, nullptr, [&](const Notification& note) {
      posted += note.objectIdentity == dynamic_cast<const void*>(window.get()) ? 1 : 0;
    });
    c.cause(*window, *other);
    EXPECT_EQ(posted, 1) << c.name;
    NotificationCenter::defaultCenter().removeObserver(token);
    window->close();
    other->close();
  }
}

TEST(WindowFaults, ATestCanMakeTheNextCloseOrBringingForwardRaise)
{
  auto window = named("W");
  WindowFaults::raiseOnNextMakeKeyAndOrderFront();
  EXPECT_THROW(window->makeKeyAndOrderFront({}), NSException);
  EXPECT_FALSE(window->isVisible()) << "it raised before doing anything";
  window->makeKeyAndOrderFront({});
  EXPECT_TRUE(window->isKeyWindow()) << "once per arming";

  WindowFaults::raiseOnNextClose();
  EXPECT_THROW(window->close(), NSException);
  EXPECT_TRUE(window->isVisible());
  window->close();
  EXPECT_FALSE(window->isVisible());
}

} // namespace

TEST(WindowDecorations, TheFirstReportKeepsAFramedWindowsFrameAndNeverMovesABareOnesContent)
{
  // What the desktop reports once a window is mapped: a title bar and a one-point border.
  const NSEdgeInsets frameOfTheDesktop{20, 1, 1, 1};
  for (const bool bare : {false, true}) {
    SCOPED_TRACE(bare ? "bare" : "framed");
    auto window = named("Window");
    if (bare) {
      // Made bare after it was shown framed, as a popup is.
      window->makeKeyAndOrderFront({});
      window->setTitleVisibility(NSWindowTitleVisibility::hidden);
      window->setTitlebarAppearsTransparent(true);
      window->setStyleMask(window->styleMask() | NSWindowStyleMask::fullSizeContentView);
    }
    window->setFrameOrigin({300, 200});
    const NSRect placed = window->frame();
    const NSRect content = window->contentRect(placed);
    window->hostDecorationsChanged(frameOfTheDesktop);
    EXPECT_EQ(window->frame(), placed) << "the frame stays where it was put";
    if (bare)
      EXPECT_EQ(window->contentRect(window->frame()), content) << "a late report of its old frame moves nothing";
    else
      EXPECT_EQ(window->contentRect(window->frame()).size.height, content.size.height - 21) << "room for the frame";
  }
}
