#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/TabFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace window_tabbing_tests {

namespace {

using Windows = std::vector<std::shared_ptr<NSWindow>>;

std::shared_ptr<NSWindow> document(const std::string& title, NSRect content = {100, 100, 400, 300})
{
  auto window = make<NSWindow>(content);
  window->setTitle(title);
  window->setTabbingIdentifier("MyDocumentWindow");
  return window;
}

std::vector<std::string> titles(const std::optional<Windows>& windows)
{
  std::vector<std::string> result;
  if (windows)
    for (const auto& window : *windows)
      result.push_back(window->title());
  return result;
}

std::string selectedTitle(NSWindow& window)
{
  auto group = window.tabGroup();
  return group && group->selectedWindow() ? group->selectedWindow()->title() : "";
}

// Writes down "<title> <call>" for the window calls that matter here.
class Recorder : public NSObject, public NSWindowDelegate {
public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  bool windowShouldClose(NSWindow& window) override
  {
    const NSEvent* event = NSEvent::currentEvent();
    log_.push_back(window.title() + " shouldClose" +
                   (event && event->type() == NSEventType::leftMouseUp && event->window().get() == &window
                        ? " after a click in it"
                        : ""));
    return true;
  }
  void windowWillClose(NSWindow& window) override { log_.push_back(window.title() + " willClose"); }
  void windowDidMove(NSWindow& window) override { log_.push_back(window.title() + " didMove"); }
  void windowDidBecomeKey(NSWindow& window) override { log_.push_back(window.title() + " didBecomeKey"); }

private:
  std::vector<std::string>& log_;
};

// Three documents in one group: A (selected and key), B, C.
struct ThreeTabs {
  std::shared_ptr<NSWindow> a = document("A");
  std::shared_ptr<NSWindow> b = document("B");
  std::shared_ptr<NSWindow> c = document("C");
  ThreeTabs()
  {
    a->makeKeyAndOrderFront({});
    a->addTabbedWindow(b, NSWindowOrderingMode::above);
    b->addTabbedWindow(c, NSWindowOrderingMode::above);
  }
};

TEST(WindowTabs, EveryWindowThatCanTabStartsInAGroupOfItsOwn)
{
  auto window = document("A");
  auto group = window->tabGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(window->tabGroup(), group) << "the same group every time";
  EXPECT_EQ(group->windows(), Windows{window});
  EXPECT_EQ(group->selectedWindow(), window);
  EXPECT_EQ(group->identifier(), "MyDocumentWindow");
  EXPECT_FALSE(group->isTabBarVisible());
  EXPECT_FALSE(window->tabbedWindows()) << "no tabbed windows for a group of one";
  EXPECT_NE(document("B")->tabGroup(), group) << "another window, another group";
  EXPECT_FALSE(NSWindow::allowsAutomaticWindowTabbing());

  auto panel = make<NSPanel>(NSRect{0, 0, 100, 100});
  panel->setTabbingMode(NSWindowTabbingMode::disallowed);
  EXPECT_EQ(panel->tabGroup(), nullptr) << "tabbing disallowed";
  auto bare = make<NSWindow>(NSRect{0, 0, 100, 100}, NSWindowStyleMask::borderless);
  EXPECT_EQ(bare->tabGroup(), nullptr) << "no title bar, no tabs";
  window->addTabbedWindow(bare, NSWindowOrderingMode::above);
  EXPECT_FALSE(window->tabbedWindows());
}

TEST(WindowTabs, AddingPlacesTheTabBesideTheReceiverAndKeepsTheSelection)
{
  auto a = document("A", {100, 100, 400, 300});
  auto b = document("B", {500, 50, 200, 200});
  auto c = document("C");
  auto d = document("D");
  a->makeKeyAndOrderFront({});
  b->makeKeyAndOrderFront({});
  ASSERT_TRUE(b->isKeyWindow());

  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  a->addTabbedWindow(c, NSWindowOrderingMode::above);
  a->addTabbedWindow(d, NSWindowOrderingMode::below);
  EXPECT_EQ(titles(a->tabbedWindows()), (std::vector<std::string>{"D", "A", "C", "B"}));
  EXPECT_EQ(titles(c->tabbedWindows()), titles(a->tabbedWindows())) << "one group";
  EXPECT_EQ(b->tabGroup(), a->tabGroup());
  EXPECT_EQ(selectedTitle(*a), "A") << "the selection stays until a tab is ordered front";
  EXPECT_TRUE(a->isKeyWindow()) << "a background tab cannot stay key";
  EXPECT_TRUE(a->tabGroup()->isTabBarVisible());

  EXPECT_EQ(b->frame(), a->frame()) << "a new tab takes the group's frame";
  EXPECT_EQ(a->frame(), (NSRect{100, 100, 400, 300})) << "the frame stays where the first window was";
  EXPECT_EQ(b->contentView()->frame().size, (NSSize{400, 300 - detail::TabBar::height}))
      << "the tab bar takes its room from the content";
  for (const auto& window : {a, b, c, d})
    EXPECT_TRUE(window->isVisible()) << window->title() << ": every tab of a group on screen is";

  c->makeKeyAndOrderFront({});
  EXPECT_EQ(selectedTitle(*a), "C") << "ordering a tab front selects it";
  EXPECT_TRUE(c->isKeyWindow());
  EXPECT_TRUE(c->isMainWindow());
  a->makeKeyWindow();
  EXPECT_TRUE(c->isKeyWindow()) << "only the selected tab can be key";

  a->addTabbedWindow(c, NSWindowOrderingMode::below);
  EXPECT_EQ(titles(a->tabbedWindows()), (std::vector<std::string>{"D", "C", "A", "B"})) << "a tab of the group moves";
}

TEST(WindowTabs, AHiddenWindowJoiningAGroupOffScreenStaysOffScreen)
{
  auto a = document("A");
  auto b = document("B");
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  b->makeKeyAndOrderFront({});
  EXPECT_TRUE(a->isVisible()) << "ordering a tab front shows the whole group";
  EXPECT_EQ(selectedTitle(*a), "B");
  EXPECT_TRUE(b->isKeyWindow());
}

TEST(WindowTabs, MergingCollectsTheVisibleWindowsOfTheSameIdentifierInWindowOrder)
{
  auto library = document("Library");
  auto first = document("First");
  auto second = document("Second");
  auto third = document("Third");
  auto hidden = document("Hidden");
  auto other = make<NSWindow>(NSRect{0, 0, 100, 100});
  other->setTitle("Other");
  auto panel = make<NSPanel>(NSRect{0, 0, 100, 100});
  panel->setTabbingIdentifier("MyDocumentWindow");
  panel->setTabbingMode(NSWindowTabbingMode::disallowed);
  for (const auto& window : std::vector<std::shared_ptr<NSWindow>>{third, second, first, library, other, panel})
    window->makeKeyAndOrderFront({});
  second->addTabbedWindow(third, NSWindowOrderingMode::above);

  // Merging from the receiver's menu action, as the main menu sends it.
  EXPECT_TRUE(library->perform("mergeAllWindows:", std::any()));
  EXPECT_EQ(titles(library->tabbedWindows()), (std::vector<std::string>{"Library", "First", "Second", "Third"}));
  EXPECT_EQ(selectedTitle(*library), "Library");
  EXPECT_FALSE(hidden->tabbedWindows());
  EXPECT_FALSE(other->tabbedWindows()) << "another tabbing identifier";
  EXPECT_EQ(panel->tabGroup(), nullptr);
  EXPECT_TRUE(other->isVisible());
}

// A window class that merges into another window's group, as the system's document
// window does: the merge action reaches the override.
class MergingIntoTheFirst : public NSWindow {
public:
  using NSWindow::NSWindow;
  void mergeAllWindows(const std::any& sender) override
  {
    ++merges;
    if (target)
      target->NSWindow::mergeAllWindows(sender);
  }
  std::shared_ptr<NSWindow> target;
  int merges = 0;
};

TEST(WindowTabs, TheMergeActionReachesAnOverride)
{
  auto library = document("Library");
  auto reader = make<MergingIntoTheFirst>(NSRect{0, 0, 300, 200});
  reader->setTabbingIdentifier("MyDocumentWindow");
  reader->setTitle("Reader");
  reader->target = library;
  library->makeKeyAndOrderFront({});
  reader->makeKeyAndOrderFront({});
  reader->perform("mergeAllWindows:", std::any());
  EXPECT_EQ(reader->merges, 1);
  EXPECT_EQ(titles(reader->tabbedWindows()), (std::vector<std::string>{"Library", "Reader"}))
      << "merged into the library window's group";
}

TEST(WindowTabs, MovingATabOutGivesItAFrameOfItsOwn)
{
  ThreeTabs tabs;
  tabs.b->makeKeyAndOrderFront({});
  const NSRect groupFrame = tabs.a->frame();
  EXPECT_TRUE(tabs.b->perform("moveTabToNewWindow:", std::any()));
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(selectedTitle(*tabs.a), "C") << "the tab to the right of the one that left";
  EXPECT_FALSE(tabs.b->tabbedWindows());
  EXPECT_NE(tabs.b->tabGroup(), tabs.a->tabGroup());
  EXPECT_TRUE(tabs.b->isKeyWindow());
  EXPECT_TRUE(tabs.b->isVisible());
  EXPECT_EQ(tabs.b->frame(), (NSRect{groupFrame.minX() + 20, groupFrame.minY() - 20, 400, 300}))
      << "a little below and right of the group, of its size";
  EXPECT_EQ(tabs.b->contentView()->frame().size.height, 300) << "without the tab bar";

  tabs.a->moveTabToNewWindow({});
  EXPECT_FALSE(tabs.a->tabbedWindows());
  EXPECT_FALSE(tabs.c->tabbedWindows()) << "a group of one has no tabs";
  EXPECT_EQ(tabs.c->tabGroup()->frame(), nullptr) << "nor a tab bar";
  tabs.c->moveTabToNewWindow({});
  EXPECT_FALSE(tabs.c->tabbedWindows()) << "a lone window stays where it is";
}

TEST(WindowTabs, ClosingATabSelectsTheNextOneAndTheLastClosesTheFrame)
{
  struct Case {
    const char* name;
    const char* closing;
    const char* selectedBefore;
    std::vector<std::string> left;
    const char* selectedAfter;
  };
  const Case cases[] = {
      {"the selected middle tab: its right neighbour", "B", "B", {"A", "C"}, "C"},
      {"the selected last tab: its left neighbour", "C", "C", {"A", "B"}, "B"},
      {"the selected first tab: its right neighbour", "A", "A", {"B", "C"}, "B"},
      {"a background tab: the selection stays", "A", "C", {"B", "C"}, "C"},
  };
  for (const auto& c : cases) {
    ThreeTabs tabs;
    std::map<std::string, std::shared_ptr<NSWindow>> byTitle = {{"A", tabs.a}, {"B", tabs.b}, {"C", tabs.c}};
    byTitle[c.selectedBefore]->makeKeyAndOrderFront({});
    byTitle[c.closing]->close();
    auto remaining = byTitle[c.left.front()];
    EXPECT_EQ(titles(remaining->tabbedWindows()), c.left) << c.name;
    EXPECT_EQ(selectedTitle(*remaining), c.selectedAfter) << c.name;
    EXPECT_EQ(NSApp->keyWindow(), byTitle[c.selectedAfter]) << c.name << ": key goes with the selection";
    EXPECT_FALSE(byTitle[c.closing]->isVisible()) << c.name;
    EXPECT_EQ(byTitle[c.closing]->tabGroup()->windows(), Windows{byTitle[c.closing]}) << c.name;
    for (auto& [title, window] : byTitle)
      window->close();
  }
}

TEST(WindowTabs, TheTabBarGoesWithTheSecondToLastTabAndTheFrameWithTheLast)
{
  ThreeTabs tabs;
  auto group = tabs.a->tabGroup();
  ASSERT_NE(group->frame(), nullptr);
  tabs.b->orderOut({});
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"A", "C"})) << "ordering out removes the tab";
  tabs.a->close();
  EXPECT_FALSE(tabs.c->tabbedWindows());
  EXPECT_EQ(tabs.c->tabGroup()->frame(), nullptr) << "one window left: an ordinary frame again";
  EXPECT_FALSE(tabs.c->tabGroup()->isTabBarVisible());
  EXPECT_EQ(tabs.c->frame(), (NSRect{100, 100, 400, 300})) << "without the bar";
  EXPECT_TRUE(tabs.c->isKeyWindow());
  tabs.c->close();
  EXPECT_FALSE(tabs.c->isVisible());
}

struct LastWindow : NSObject, NSApplicationDelegate {
  explicit LastWindow(std::vector<std::string>& log) : log(log) {}
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) override
  {
    log.push_back("last window closed");
    return false;
  }
  std::vector<std::string>& log;
};

TEST(WindowTabs, ClosingTabsIsNotClosingTheLastWindowUntilTheLastTab)
{
  std::vector<std::string> log;
  auto delegate = make<LastWindow>(log);
  NSApp->setDelegate(delegate);
  ThreeTabs tabs;
  tabs.a->close();
  tabs.b->close();
  EXPECT_TRUE(log.empty()) << "the background tabs are on screen";
  tabs.c->close();
  EXPECT_EQ(log, (std::vector<std::string>{"last window closed"}));
}

TEST(WindowTabs, AClosedTabReopensAsAWindowOfItsOwn)
{
  ThreeTabs tabs;
  auto listed = [](const std::shared_ptr<NSWindow>& window) {
    const auto all = NSApp->windows();
    return std::count(all.begin(), all.end(), window);
  };
  tabs.b->close();
  EXPECT_EQ(listed(tabs.b), 0);
  tabs.b->makeKeyAndOrderFront({});
  EXPECT_TRUE(tabs.b->isVisible());
  EXPECT_TRUE(tabs.b->isKeyWindow());
  EXPECT_FALSE(tabs.b->tabbedWindows()) << "reopened alone";
  EXPECT_EQ(listed(tabs.b), 1) << "back in the window list";
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"A", "C"}));

  tabs.c->addTabbedWindow(tabs.b, NSWindowOrderingMode::below);
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"A", "B", "C"})) << "and can be a tab again";
  EXPECT_EQ(selectedTitle(*tabs.a), "A");
}

TEST(WindowTabs, TheGroupMovesAsOneAndOnlyTheSelectedTabReportsIt)
{
  std::vector<std::string> log;
  auto recorder = make<Recorder>(log);
  ThreeTabs tabs;
  for (const auto& window : {tabs.a, tabs.b, tabs.c})
    window->setDelegate(recorder);
  log.clear();
  tabs.c->setFrameOrigin({300, 250});
  for (const auto& window : {tabs.a, tabs.b, tabs.c})
    EXPECT_EQ(window->frame().origin, (NSPoint{300, 250})) << window->title();
  EXPECT_EQ(log, (std::vector<std::string>{"A didMove"}));

  auto child = make<NSWindow>(NSRect{310, 260, 50, 50}, NSWindowStyleMask::borderless);
  tabs.b->addChildWindow(child, NSWindowOrderingMode::above);
  EXPECT_FALSE(child->isVisible()) << "a background tab's child window is off screen";
  tabs.b->makeKeyAndOrderFront({});
  EXPECT_TRUE(child->isVisible()) << "and comes with its tab";
  tabs.a->setFrameOrigin({320, 250});
  EXPECT_EQ(child->frame().origin, (NSPoint{330, 260})) << "and follows the group's moves";
  tabs.c->makeKeyAndOrderFront({});
  EXPECT_FALSE(child->isVisible());
}

TEST(WindowTabs, SwitchingTabsSendsNoAppearanceCallbacks)
{
  class Counting : public NSViewController {
  public:
    using NSViewController::NSViewController;
    void viewWillAppear() override { ++appeared; }
    void viewWillDisappear() override { ++disappeared; }
    int appeared = 0;
    int disappeared = 0;
  };
  auto a = document("A");
  auto b = document("B");
  auto controller = make<Counting>();
  b->setContentViewController(controller);
  a->makeKeyAndOrderFront({});
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  EXPECT_EQ(controller->appeared, 1) << "its tab came on screen";
  b->makeKeyAndOrderFront({});
  a->makeKeyAndOrderFront({});
  b->makeKeyAndOrderFront({});
  EXPECT_EQ(controller->appeared, 1);
  EXPECT_EQ(controller->disappeared, 0);
  b->close();
  EXPECT_EQ(controller->disappeared, 1);
}

TEST(WindowTabs, SelectingTheNextAndPreviousTabWraps)
{
  ThreeTabs tabs;
  tabs.a->selectPreviousTab({});
  EXPECT_EQ(selectedTitle(*tabs.a), "C");
  EXPECT_TRUE(tabs.c->isKeyWindow());
  tabs.c->selectNextTab({});
  tabs.a->selectNextTab({});
  EXPECT_EQ(selectedTitle(*tabs.a), "B");
}

TEST(WindowTabs, TheTabBarOfALoneWindowCanBeShown)
{
  auto a = document("A");
  a->makeKeyAndOrderFront({});
  a->toggleTabBar({});
  EXPECT_TRUE(a->tabGroup()->isTabBarVisible());
  EXPECT_NE(a->tabGroup()->frame(), nullptr);
  EXPECT_FALSE(a->tabbedWindows());
  EXPECT_EQ(a->frame(), (NSRect{100, 100, 400, 300})) << "the bar shows inside the frame";
  EXPECT_EQ(a->contentView()->frame().size.height, 300 - detail::TabBar::height);
  a->toggleTabBar({});
  EXPECT_EQ(a->tabGroup()->frame(), nullptr);
  EXPECT_EQ(a->frame(), (NSRect{100, 100, 400, 300}));
  EXPECT_EQ(a->contentView()->frame().size.height, 300) << "the content takes the bar's room back";
}

TEST(WindowTabs, TheWindowValidatesItsTabActions)
{
  auto a = document("A");
  auto b = document("B");
  a->makeKeyAndOrderFront({});
  b->makeKeyAndOrderFront({});
  auto valid = [&](NSWindow& window, const char* action) {
    NSMenuItem item("", action);
    return window.validateMenuItem(item).value_or(true);
  };
  EXPECT_TRUE(valid(*a, "mergeAllWindows:"));
  EXPECT_FALSE(valid(*a, "moveTabToNewWindow:"));
  EXPECT_TRUE(valid(*a, "toggleTabBar:"));
  a->mergeAllWindows({});
  EXPECT_FALSE(valid(*a, "mergeAllWindows:")) << "nothing left to merge";
  EXPECT_TRUE(valid(*b, "moveTabToNewWindow:"));
  EXPECT_TRUE(valid(*a, "selectNextTab:"));
  EXPECT_FALSE(valid(*a, "toggleTabBar:")) << "the bar shows while there are tabs";
}

// The host frame: the bar's tabs, their close controls and dragging.

QMouseEvent mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
  return QMouseEvent(type, QPointF(at), QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                     buttons, Qt::NoModifier);
}

void press(QWidget& widget, QPoint at)
{
  auto event = mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  QApplication::sendEvent(&widget, &event);
}

void moveTo(QWidget& widget, QPoint at)
{
  auto event = mouse(QEvent::MouseMove, at, Qt::LeftButton);
  QApplication::sendEvent(&widget, &event);
}

void release(QWidget& widget, QPoint at)
{
  auto event = mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  QApplication::sendEvent(&widget, &event);
}

TEST(WindowTabBar, ClickingATabSelectsItAndDraggingMovesIt)
{
  ThreeTabs tabs;
  auto* frame = tabs.a->tabGroup()->frame();
  ASSERT_NE(frame, nullptr);
  auto& bar = frame->bar();
  EXPECT_EQ(frame->geometry().size(), QSize(400, 300)) << "the first window's frame";
  tabs.a->setMinSize({300, 200});
  EXPECT_EQ(frame->minimumSize(), QSize(300, 200 + detail::TabBar::height)) << "the selected window's limits";
  tabs.a->setMinSize({500, 200});
  EXPECT_EQ(frame->minimumSize(), QSize(400, 200 + detail::TabBar::height)) << "never above the frame the program set";
  ASSERT_EQ(bar.width(), 400);
  const QRect second = bar.tabRect(1);
  EXPECT_EQ(bar.tabAt(second.center()), 1u);

  press(bar, second.center());
  release(bar, second.center());
  EXPECT_EQ(selectedTitle(*tabs.a), "B");
  EXPECT_TRUE(tabs.b->isKeyWindow());
  EXPECT_EQ(frame->windowTitle(), "B") << "the frame shows the selected tab's title";

  // Drag the first tab over the last.
  press(bar, bar.tabRect(0).center());
  for (int x = bar.tabRect(0).center().x(); x <= bar.tabRect(2).center().x(); x += 20)
    moveTo(bar, {x, bar.tabRect(0).center().y()});
  release(bar, bar.tabRect(2).center());
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(selectedTitle(*tabs.a), "A") << "pressing a tab selects it";

  // A short wobble is a click, not a drag.
  press(bar, bar.tabRect(0).center());
  moveTo(bar, bar.tabRect(0).center() + QPoint(2, 0));
  release(bar, bar.tabRect(0).center() + QPoint(2, 0));
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"B", "C", "A"}));
}

TEST(WindowTabBar, TheSharedFrameKeepsToTheLargestLeastSizeOfItsTabs)
{
  // Made small with a tab of no least size chosen, the frame would show the others below
  // theirs once they are chosen again.
  ThreeTabs tabs;
  auto* frame = tabs.a->tabGroup()->frame();
  ASSERT_NE(frame, nullptr);
  tabs.a->setMinSize({300, 200});
  tabs.c->setMinSize({250, 250});
  tabs.b->makeKeyAndOrderFront({});
  ASSERT_EQ(selectedTitle(*tabs.a), "B");
  EXPECT_EQ(frame->minimumSize(), QSize(300, 250 + detail::TabBar::height)) << "each tab's least, whichever is chosen";
  tabs.a->setMinSize({0, 0});
  EXPECT_EQ(frame->minimumSize(), QSize(250, 250 + detail::TabBar::height)) << "a lowered least size is followed";
}

TEST(WindowTabBar, AWindowInAFrameLeavesItsLimitsToTheFrameAndTakesThemBackOutOfIt)
{
  // Kept while embedded, the limits it had as a window stood it taller than the frame's
  // room for it, and clicks landed off what it draws.
  auto a = document("A");
  a->setMinSize({300, 200});
  a->makeKeyAndOrderFront({});
  ASSERT_EQ(a->host().minimumSize(), QSize(300, 200));
  auto b = document("B");
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  ASSERT_NE(a->tabGroup()->frame(), nullptr);
  EXPECT_EQ(a->host().minimumSize(), QSize(0, 0)) << "the frame holds the limits";
  EXPECT_EQ(a->host().maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  a->moveTabToNewWindow({});
  EXPECT_EQ(a->host().minimumSize(), QSize(300, 200)) << "a window of its own again";
}

TEST(WindowTabBar, ATabsCloseControlAsksItsWindowAfterAClickInIt)
{
  std::vector<std::string> log;
  auto recorder = make<Recorder>(log);
  ThreeTabs tabs;
  for (const auto& window : {tabs.a, tabs.b, tabs.c})
    window->setDelegate(recorder);
  auto& bar = tabs.a->tabGroup()->frame()->bar();
  log.clear();

  // Pressing on the control and releasing elsewhere does nothing.
  press(bar, bar.closeRect(1).center());
  release(bar, bar.tabRect(2).center());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(selectedTitle(*tabs.a), "A") << "the close control does not select its tab";

  press(bar, bar.closeRect(1).center());
  release(bar, bar.closeRect(1).center());
  EXPECT_EQ(log, (std::vector<std::string>{"B shouldClose after a click in it", "B willClose"}));
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(NSEvent::currentEvent(), nullptr) << "the click is over";

  // The last close control of a group of two takes the frame away while it is busy
  // with the click: the frame goes after it.
  press(bar, bar.closeRect(1).center());
  release(bar, bar.closeRect(1).center());
  EXPECT_FALSE(tabs.a->tabbedWindows());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The target of the system's close buttons.
class CloseButtonTarget : public NSObject {
public:
  void didMake() override
  {
    addAction("redXCloseWindow:", [this](const std::any& sender) {
      auto button = std::any_cast<std::shared_ptr<NSObject>>(sender);
      auto view = std::dynamic_pointer_cast<NSView>(button);
      windowOfSender = view ? view->window().get() : nullptr;
    });
  }
  NSWindow* windowOfSender = nullptr;
};

TEST(WindowTabBar, TheFramesCloseRequestIsTheSelectedWindowsCloseButton)
{
  ThreeTabs tabs;
  tabs.c->makeKeyAndOrderFront({});
  auto target = make<CloseButtonTarget>();
  for (const auto& window : {tabs.a, tabs.b, tabs.c}) {
    auto close = window->standardWindowButton(NSWindowButton::closeButton);
    close->setTarget(target);
    close->setAction(std::string("redXCloseWindow:"));
  }
  QCloseEvent request;
  QApplication::sendEvent(tabs.a->tabGroup()->frame(), &request);
  EXPECT_FALSE(request.isAccepted()) << "the window decides, not Qt";
  EXPECT_EQ(target->windowOfSender, tabs.c.get()) << "the button of the selected tab, whose window is known";
  EXPECT_EQ(titles(tabs.a->tabbedWindows()), (std::vector<std::string>{"A", "B", "C"}))
      << "the target decides what closing means";
}

TEST(WindowTabBar, TheBarShowsEveryTitleWithTheSelectedTabLighter)
{
  ThreeTabs tabs;
  tabs.b->makeKeyAndOrderFront({});
  auto* frame = tabs.a->tabGroup()->frame();
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(frame->grab().save(QString::fromStdString((dir / "tab-frame.png").string())));
  auto& bar = frame->bar();
  const QImage image = bar.grab().toImage();
  ASSERT_EQ(image.width(), 400);
  auto lightness = [&](int x, int y) { return QColor(image.pixel(x, y)).lightness(); };
  auto darkPixels = [&](QRect area) {
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
      for (int y = area.top(); y <= area.bottom(); ++y)
        count += lightness(x, y) < 100;
    return count;
  };
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_GT(darkPixels(bar.tabRect(i).adjusted(30, 6, -30, -6)), 10) << "the title of tab " << i;
  const QRect selected = bar.tabRect(1);
  EXPECT_GT(lightness(selected.left() + 40, 3), lightness(bar.tabRect(0).left() + 40, 3) + 10)
      << "the selected tab is lighter";
  EXPECT_GT(darkPixels(bar.closeRect(1)), 3) << "the selected tab's close control";
  EXPECT_EQ(darkPixels(bar.closeRect(0)), 0) << "the others show theirs under the pointer";
}

TEST(WindowTabBar, AWindowOnScreenIsCapturedWithItsGroupsFrame)
{
  ThreeTabs tabs;
  auto* frame = tabs.a->tabGroup()->frame();
  const auto grouped = FrameCapture::onScreen(*tabs.b);
  EXPECT_EQ(grouped.width(), frame->width());
  EXPECT_EQ(grouped.height(), frame->height());
  EXPECT_EQ(frame->height(), 300) << "the first window's frame";
  EXPECT_EQ(tabs.b->contentView()->frame().size.height, 300 - (frame->bar().geometry().bottom() + 1))
      << "the bars above the content";
  const auto barColour = grouped.pixel(200, frame->bar().y() + 2);
  const auto content = FrameCapture::of(*tabs.a);
  EXPECT_NE(barColour, content.pixel(200, 2)) << "the tab bar, not the content, on top";

  auto alone = document("D");
  alone->makeKeyAndOrderFront({});
  const auto lone = FrameCapture::onScreen(*alone);
  EXPECT_EQ(lone.width(), 400);
  EXPECT_EQ(lone.height(), 300);
}

} // namespace

}  // namespace window_tabbing_tests
