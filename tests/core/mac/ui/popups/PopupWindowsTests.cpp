#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/EscapableWindow.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/popups/TitlebarViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace popup_windows_tests {

namespace {

// Hands itself the presenter, as a sheet does, and closes through it.
class ClosingController : public NSViewController, public PopupsViewController {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 200, 120})); }
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override
  {
    presenter = delegate;
    ++delegateCalls;
  }
  std::weak_ptr<PopupsProtocol> presenter;
  int delegateCalls = 0;
};

struct Delegate : NSWindowDelegate {
  bool windowShouldClose(NSWindow&) override
  {
    log.push_back("should close");
    return false;
  }
  void windowWillClose(NSWindow&) override { log.push_back("will close"); }
  std::vector<std::string> log;
};

struct RecordingWindow : EscapableWindow {
  using EscapableWindow::EscapableWindow;
  void keyDown(const NSEvent& event) override
  {
    EscapableWindow::keyDown(event);
    passedOn.push_back(event.keyCode());
  }
  std::vector<int> passedOn;
};

TEST(EscapableWindow, EscapeAsksTheDelegateAndClosesWhateverItSaysOtherKeysOnlyPassOn)
{
  auto window = make<RecordingWindow>(NSRect{50, 50, 200, 100});
  auto delegate = std::make_shared<Delegate>();
  window->setDelegate(delegate);
  window->makeKeyAndOrderFront({});
  TestEvents::pressKey(*window, NSKeyCode::space);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(delegate->log.empty());
  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should close", "will close"}));
  EXPECT_EQ(window->passedOn, (std::vector<int>{NSKeyCode::space, NSKeyCode::escape}));
}

TEST(PopupWindows, AModalBarePopupRunsItsSessionUntilTheControllerClosesIt)
{
  auto controller = make<ClosingController>();
  auto presenter = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, controller, "Choose", nullptr, nullptr,
                                      nullptr, nullptr, nullptr, std::nullopt, NSRect{300, 200, 200, 120});
  presenter->close(); // Never shown: nothing happens.
  bool wasModal = false;
  NSRect frame;
  ModalScripts::push([&](NSWindow& window) {
    wasModal = presenter->isModal() && NSApp->modalWindow().get() == &window;
    frame = window.frame();
    EXPECT_EQ(window.title(), "");
    EXPECT_FALSE(window.styleMask().contains(NSWindowStyleMask::closable));
    EXPECT_FALSE(window.styleMask().contains(NSWindowStyleMask::resizable));
    EXPECT_TRUE(window.isMovableByWindowBackground());
    controller->presenter.lock()->dismissPopup();
  });
  presenter->show();
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(frame, (NSRect{300, 200, 200, 120}));
  EXPECT_EQ(controller->delegateCalls, 1);
  EXPECT_FALSE(presenter->isModal());
  auto window = presenter->windowController()->window();
  EXPECT_FALSE(window->isVisible());
  presenter->close();
  EXPECT_FALSE(window->isVisible()) << "a second close changes nothing";
}

// A question asked from inside another modal popup: the inner sheet's end must not
// stop the outer session.
TEST(PopupWindows, AnInnerModalPopupLeavesTheOuterSessionRunning)
{
  auto outer = make<ClosingController>();
  auto outerPresenter = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, outer, "Outer", nullptr, nullptr, nullptr,
                                           nullptr, nullptr, std::nullopt, NSRect{0, 0, 200, 120});
  bool outerEndedByItsOwnClose = false;
  ModalScripts::push([&](NSWindow&) {
    auto inner = make<ClosingController>();
    auto innerPresenter =
        make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, inner, "Inner", nullptr, nullptr, nullptr, nullptr,
                           nullptr, std::nullopt, NSRect{20, 20, 200, 120});
    ModalScripts::pressEscape();
    innerPresenter->show();
    innerPresenter->close();
    // The outer popup is still up: the user closes it a moment later.
    MainScheduler::main().schedule(1.0, [&] {
      outerEndedByItsOwnClose = true;
      outer->presenter.lock()->dismissPopup();
    });
  });
  outerPresenter->show();
  EXPECT_TRUE(outerEndedByItsOwnClose);
}

struct WillClose : PopupsWillCloseProtocol {
  void popupWillClose() override { ++calls; }
  int calls = 0;
};

// A screen with a button, the popup's first control.
class ButtonController : public NSViewController {
public:
  explicit ButtonController(NSSize size = {400, 250}) : size_(size) {}
  void loadView() override
  {
    auto root = make<NSView>(NSRect{{0, 0}, size_});
    button = make<NSButton>(NSRect{20, 20, 100, 30});
    button->setTitle("First");
    root->addSubview(button);
    setView(root);
  }
  std::shared_ptr<NSButton> button;

private:
  NSSize size_;
};

TEST(PopupWindows, EveryStyleOpensAnnouncedClosesOnEscapeAndGivesTheButtonItsImageBack)
{
  registerUIKitScenes();
  struct Case {
    PopupWindowStyle style;
    bool at;
    bool modal;
    const char* announcement;
  };
  const Case cases[] = {
      {PopupWindowStyle::modal, false, true, "Choices window opened"},
      {PopupWindowStyle::modal, true, true, "Choices window opened"},
      {PopupWindowStyle::modalNoTitleBar, false, true, "Choices window opened"},
      {PopupWindowStyle::modalNoTitleBar, true, false, "Choices window opened"},
      {PopupWindowStyle::nonModal, false, false, "Choices window opened"},
      {PopupWindowStyle::nonModal, true, false, "Choices window opened"},
      {PopupWindowStyle::noTitleBar, false, false, "Choices popup opened"},
      {PopupWindowStyle::noTitleBar, true, false, "Choices popup opened"},
      {PopupWindowStyle::childPopup, false, false, "Choices window opened"},
      {PopupWindowStyle::childPopup, true, false, "Choices window opened"},
      {PopupWindowStyle::topMost, false, false, "Choices window opened"},
      {PopupWindowStyle::topMost, true, false, "Choices window opened"},
  };
  KitWindow owner;
  auto source = owner.add(make<NSButton>(NSRect{10, 10, 30, 30}));
  auto plain = NSImage::imageNamed("chevron_left_small");
  ASSERT_TRUE(plain);
  auto red = NSColor::systemRed();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.style)) + (c.at ? " at a point" : ""));
    AnnouncementLog::clear();
    auto controller = make<ButtonController>(NSSize{200, 120});
    auto presenter = make<PopupWindows>(c.style, controller, "Choices", source, source, plain, red);
    auto willClose = std::make_shared<WillClose>();
    presenter->willCloseDelegate = willClose;
    std::shared_ptr<NSWindow> window;
    bool tintedWhileOpen = false;
    const auto whileOpen = [&](NSWindow& shown) {
      window = std::dynamic_pointer_cast<NSWindow>(shown.shared_from_this());
      tintedWhileOpen = source->image() == tinted(plain, red);
    };
    if (c.modal) {
      ModalScripts::push([&](NSWindow& shown) {
        whileOpen(shown);
        EXPECT_TRUE(presenter->isModal());
        TestEvents::pressKey(shown, NSKeyCode::escape);
      });
    }
    if (c.at)
      presenter->showAt({300, 300});
    else
      presenter->show();
    if (!c.modal) {
      whileOpen(*presenter->windowController()->window());
      EXPECT_TRUE(window->isVisible());
      EXPECT_FALSE(presenter->isModal());
      TestEvents::pressKey(*window, NSKeyCode::escape);
    }
    EXPECT_TRUE(tintedWhileOpen);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->accessibilityTitle(), "Choices");
    EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{c.announcement});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(willClose->calls, 1);
    VirtualScheduler::current().runUntilIdle();
    EXPECT_EQ(source->image(), tinted(plain, paletteUnselectedButton()));
    EXPECT_EQ(willClose->calls, 1) << "heard once";
  }
}

// How a window stands: what decides whether the desktop frames it, how it is drawn and
// where it goes.
struct WindowLook {
  bool frameless;
  NSWindowStyleMask mask;
  CGFloat backgroundAlpha;
  NSRect frame;
  bool operator==(const WindowLook&) const = default;
};

WindowLook lookOf(const NSWindow& window)
{
  return {window.isFrameless(), window.styleMask(), window.backgroundColor()->alphaComponent(), window.frame()};
}

std::ostream& operator<<(std::ostream& out, const WindowLook& look)
{
  const NSRect& f = look.frame;
  return out << (look.frameless ? "frameless" : "framed") << " mask " << look.mask.rawValue << " background alpha "
             << look.backgroundAlpha << " frame {" << f.origin.x << ", " << f.origin.y << ", " << f.size.width << ", "
             << f.size.height << "}";
}

// Notes how its window stands the first time its view is about to appear on screen.
class FirstAppearance : public ButtonController {
public:
  using ButtonController::ButtonController;
  void viewWillAppear() override
  {
    ButtonController::viewWillAppear();
    if (auto window = view()->window(); window && !seen)
      seen = lookOf(*window);
  }
  std::optional<WindowLook> seen;
};

// The desktop frames a window as it stands when it goes on screen; one made bare or
// moved only afterwards is framed, unframed and drawn again, which a busy desktop can
// leave half done.
TEST(PopupWindows, EveryBareStyleGoesOnScreenWithItsFinalStyleAndFrame)
{
  registerUIKitScenes();
  NSPlatformSettings::shared().setScreens({{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 1}});
  struct Case {
    PopupWindowStyle style;
    std::optional<NSRect> initialFrame;
    std::optional<NSPoint> at;
    bool modal;
    bool frameless;
  };
  const Case cases[] = {
      // A question: bare and modal at its frame.
      {PopupWindowStyle::modalNoTitleBar, NSRect{300, 200, 240, 130}, std::nullopt, true, true},
      {PopupWindowStyle::modalNoTitleBar, std::nullopt, std::nullopt, true, false},
      {PopupWindowStyle::modalNoTitleBar, std::nullopt, NSPoint{500, 400}, false, true},
      {PopupWindowStyle::noTitleBar, NSRect{100, 100, 240, 130}, std::nullopt, false, true},
      {PopupWindowStyle::noTitleBar, std::nullopt, NSPoint{120, 90}, false, true},
      {PopupWindowStyle::childPopup, std::nullopt, NSPoint{200, 300}, false, true},
  };
  // (The framed styles' title area takes the view in only once it has appeared.)
  KitWindow owner;
  auto source = owner.add(make<NSButton>(NSRect{10, 10, 30, 30}));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.style)) + (c.initialFrame ? " at its frame" : "") + (c.at ? " at a point" : ""));
    auto controller = make<FirstAppearance>(NSSize{240, 130});
    auto presenter = make<PopupWindows>(c.style, controller, "Choices", source, nullptr, nullptr, nullptr, nullptr,
                                        std::nullopt, c.initialFrame);
    std::optional<WindowLook> shown;
    if (c.modal)
      ModalScripts::push([&](NSWindow& window) {
        shown = lookOf(window);
        TestEvents::pressKey(window, NSKeyCode::escape);
      });
    if (c.at)
      presenter->showAt(*c.at);
    else
      presenter->show();
    if (!c.modal)
      shown = lookOf(*presenter->windowController()->window());
    ASSERT_TRUE(controller->seen) << "the view appeared";
    ASSERT_TRUE(shown);
    EXPECT_EQ(*controller->seen, *shown) << "as it went on screen, and once opened";
    EXPECT_EQ(shown->frameless, c.frameless);
    if (c.initialFrame) {
      EXPECT_EQ(shown->frame, *c.initialFrame);
    }
    presenter->close();
  }
}

TEST(PopupWindows, AnEmptyTitleAnnouncesNothingAndFramedStylesShowTheirTitleInTheFrame)
{
  registerUIKitScenes();
  AnnouncementLog::clear();
  auto controller = make<ButtonController>();
  auto quiet = make<PopupWindows>(PopupWindowStyle::nonModal, controller, "");
  quiet->show();
  EXPECT_TRUE(AnnouncementLog::announcements().empty());
  quiet->close();

  auto framed = make<PopupWindows>(PopupWindowStyle::nonModal, controller, "Print");
  auto titlebar = std::dynamic_pointer_cast<TitlebarViewController>(framed->viewController());
  ASSERT_TRUE(titlebar);
  EXPECT_EQ(titlebar->titleLabel()->stringValue(), "Print");
  framed->show();
  auto window = framed->windowController()->window();
  EXPECT_EQ(window->title(), "") << "the frame draws the title";
  EXPECT_TRUE(window->titlebarAppearsTransparent());
}

TEST(PopupWindows, AFramedPopupAddsTheTitleAreaAndFocusesItsFirstControlUnlessAScreenReaderRuns)
{
  registerUIKitScenes();
  for (bool screenReader : {false, true}) {
    SCOPED_TRACE(screenReader ? "screen reader" : "no screen reader");
    NSPlatformSettings::shared().setScreenReaderRunning(screenReader);
    auto controller = make<ButtonController>(NSSize{400, 250});
    auto presenter = make<PopupWindows>(PopupWindowStyle::nonModal, controller, "Go to page");
    presenter->show();
    auto window = presenter->windowController()->window();
    EXPECT_EQ(window->frame().size, (NSSize{400, 281}));
    EXPECT_EQ(controller->view()->frame().size, (NSSize{400, 250}));
    EXPECT_EQ(window->firstResponder() == controller->button, !screenReader);
    presenter->close();
  }
}

TEST(PopupWindows, ANoTitleBarPopupClosesWhenAnotherWindowBecomesKeyUnlessItMayNotResign)
{
  struct Case {
    PopupWindowStyle style;
    bool neverResign;
    bool closes;
  };
  const Case cases[] = {
      {PopupWindowStyle::noTitleBar, false, true},
      {PopupWindowStyle::noTitleBar, true, false},
      {PopupWindowStyle::nonModal, false, false},
  };
  registerUIKitScenes();
  KitWindow other;
  for (const auto& c : cases) {
    auto controller = make<ButtonController>();
    auto presenter = make<PopupWindows>(c.style, controller, "Menu");
    presenter->neverResign = c.neverResign;
    auto willClose = std::make_shared<WillClose>();
    presenter->willCloseDelegate = willClose;
    presenter->show();
    auto window = presenter->windowController()->window();
    ASSERT_TRUE(window->isKeyWindow());
    other.window->makeKeyAndOrderFront({});
    VirtualScheduler::current().runUntilIdle();
    EXPECT_EQ(!window->isVisible(), c.closes) << int(c.style) << c.neverResign;
    EXPECT_EQ(willClose->calls, c.closes ? 1 : 0);
    presenter->close();
  }
}

TEST(PopupWindows, ABareModalPopupShownAtAPointFadesInAboveTheOthersWithoutASession)
{
  auto controller = make<ButtonController>(NSSize{200, 100});
  auto presenter = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, controller, "Notice");
  presenter->showAt({500, 400}); // a modal session here would fail: no script is queued
  auto window = presenter->windowController()->window();
  EXPECT_FALSE(presenter->isModal());
  EXPECT_EQ(window->level(), NSWindowLevel::modalPanel);
  EXPECT_FALSE(window->styleMask().contains(NSWindowStyleMask::closable));
  EXPECT_EQ(window->frame().origin, (NSPoint{500, 400}));
  EXPECT_EQ(window->alphaValue(), 0);
  VirtualScheduler::current().advance(1.0);
  EXPECT_GT(window->alphaValue(), 0.2);
  EXPECT_LT(window->alphaValue(), 0.8);
  VirtualScheduler::current().advance(1.1);
  EXPECT_EQ(window->alphaValue(), 1.0);
}

TEST(PopupWindows, ShowAtIgnoresThePointForNonModalAndTopMostPopups)
{
  registerUIKitScenes();
  NSPlatformSettings::shared().setScreens({{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 1}});
  for (auto style : {PopupWindowStyle::nonModal, PopupWindowStyle::topMost}) {
    auto panel = make<ButtonController>(NSSize{300, 169});
    auto presenter = make<PopupWindows>(style, panel, "Panel");
    presenter->showAt({10, 10});
    auto window = presenter->windowController()->window();
    EXPECT_EQ(window->frame(), (NSRect{350, 400, 300, 200})) << "centred, 200 points below the top";
    EXPECT_EQ(window->level(), style == PopupWindowStyle::topMost ? NSWindowLevel::floating : NSWindowLevel::normal);
    presenter->close();
  }
}

TEST(PopupWindows, TheDefaultOriginCentresThePopupBelowTheTopOfTheMainScreen)
{
  registerUIKitScenes();
  struct Case {
    PlatformScreen screen;
    PopupWindowStyle style;
    NSSize content;
    std::optional<NSPoint> expected;
  };
  const Case cases[] = {
      {{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}, PopupWindowStyle::noTitleBar, {200, 100}, NSPoint{620, 600}},
      {{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}, PopupWindowStyle::modal, {200, 100}, NSPoint{620, 569}},
      // The screen's own origin is not added.
      {{{500, 300, 1000, 700}, {500, 300, 1000, 700}, 1}, PopupWindowStyle::noTitleBar, {100, 100}, NSPoint{450, 400}},
  };
  for (const auto& c : cases) {
    NSPlatformSettings::shared().setScreens({c.screen});
    auto controller = make<ButtonController>(c.content);
    auto presenter = make<PopupWindows>(c.style, controller, "Where");
    EXPECT_EQ(presenter->defaultOrigin(), c.expected);
  }
  NSPlatformSettings::shared().setScreens({});
  auto controller = make<ButtonController>();
  auto unplaced = make<PopupWindows>(PopupWindowStyle::noTitleBar, controller, "Where");
  EXPECT_EQ(unplaced->defaultOrigin(), std::nullopt) << "no main screen";
}

TEST(PopupWindows, ResizingStaysWithinBothLimitsOnlyWhenBothAreSet)
{
  struct Case {
    std::optional<NSSize> minSize;
    std::optional<NSSize> maxSize;
    NSSize proposed;
    NSSize expected;
    bool resizable;
  };
  const Case cases[] = {
      {NSSize{300, 300}, std::nullopt, {100, 100}, {100, 100}, false},
      {NSSize{300, 300}, NSSize{0, 0}, {100, 2000}, {300, 2000}, true},
      {NSSize{300, 300}, NSSize{500, 400}, {600, 350}, {500, 350}, true},
      {NSSize{300, 300}, NSSize{500, 400}, {200, 450}, {300, 400}, true},
  };
  for (const auto& c : cases) {
    auto controller = make<ButtonController>();
    auto presenter = make<PopupWindows>(PopupWindowStyle::noTitleBar, controller, "Filters", nullptr, nullptr, nullptr,
                                        nullptr, nullptr, c.minSize, std::nullopt, c.maxSize);
    presenter->show();
    auto window = presenter->windowController()->window();
    EXPECT_EQ(presenter->windowWillResize(*window, c.proposed), c.expected);
    EXPECT_EQ(window->styleMask().contains(NSWindowStyleMask::resizable), c.resizable);
    presenter->close();
  }
}

TEST(PopupWindows, AChildWindowThatWouldLeaveTheScreenOpensLeftOfThePopup)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 1}});
  struct Case {
    NSRect given;
    CGFloat parentMinX;
    NSRect expected;
    bool onRight;
  };
  const Case cases[] = {
      {{600, 100, 200, 150}, 400, {600, 100, 200, 150}, true},
      {{900, 100, 200, 150}, 700, {500, 100, 200, 150}, false},
      {{-20, -10, 200, 150}, 0, {0, 0, 200, 150}, true},
      {{100, 750, 200, 150}, 0, {100, 650, 200, 150}, true},
      {{0, 10, 1200, 150}, 0, {0, 10, 1000, 150}, true},
  };
  for (const auto& c : cases) {
    const auto [rect, onRight] =
        childWindowFrame(c.given.origin.x, c.given.origin.y, c.given.size.width, c.given.size.height, c.parentMinX);
    EXPECT_EQ(rect, c.expected);
    EXPECT_EQ(onRight, c.onRight);
  }

  auto menu = make<ButtonController>(NSSize{200, 100});
  auto presenter = make<PopupWindows>(PopupWindowStyle::noTitleBar, menu, "Menu", nullptr, nullptr, nullptr, nullptr,
                                      nullptr, std::nullopt, NSRect{700, 300, 200, 100});
  presenter->neverResign = true;
  presenter->show();
  EXPECT_EQ(presenter->rightEdgeMidPoint(), (NSPoint{900, 350}));
  auto child = make<ButtonController>(NSSize{150, 80});
  EXPECT_FALSE(presenter->showChildWindow(child, child->button, presenter->rightEdgeMidPoint()));
  EXPECT_EQ(presenter->childWin()->frame().origin, (NSPoint{550, 350}));
  EXPECT_TRUE(presenter->childWin()->isKeyWindow());
  auto childWindow = presenter->childWin();
  presenter->close();
  EXPECT_FALSE(childWindow->isVisible()) << "closes with its popup";
  EXPECT_FALSE(presenter->childWin());
}

TEST(PopupWindows, RectanglesAreKeptOnTheMainScreen)
{
  const NSRect screen = NSScreen::main()->frame();
  struct Case {
    const char* what;
    NSRect given;
    NSRect expected;
  };
  const Case cases[] = {
      {"inside", {100, 100, 200, 100}, {100, 100, 200, 100}},
      {"wider than the screen", {50, 10, screen.size.width + 100, 50}, {screen.minX(), 10, screen.size.width, 50}},
      {"past the right edge", {screen.maxX() - 50, 10, 200, 50}, {screen.maxX() - 200, 10, 200, 50}},
      {"below zero", {10, -40, 100, 50}, {10, 0, 100, 50}},
      {"above the top", {10, screen.maxY() - 20, 100, 50}, {10, screen.maxY() - 50, 100, 50}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(constrainRectToMainScreen(c.given.origin.x, c.given.origin.y, c.given.size.width, c.given.size.height),
              c.expected)
        << c.what;
}

TEST(PopupWindows, APopupOpensUnderItsAnchorAndIsMovedWhollyIntoItsArea)
{
  const NSRect area{0, 0, 1000, 800};
  const NSSize menu{200, 100};
  struct Case {
    const char* what;
    NSRect anchor;
    NSSize size;
    NSRect area;
    NSPoint expected;
  };
  const Case cases[] = {
      {"room everywhere: under it, left edges together", {400, 400, 40, 20}, menu, area, {400, 296}},
      {"near the right edge: right edges together", {900, 400, 40, 20}, menu, area, {740, 296}},
      {"anchor past the right edge", {990, 400, 40, 20}, menu, area, {800, 296}},
      {"anchor past the left edge", {-30, 400, 40, 20}, menu, area, {0, 296}},
      {"near the bottom: above it", {400, 50, 40, 20}, menu, area, {400, 74}},
      {"near the top: still under it", {400, 770, 40, 20}, menu, area, {400, 666}},
      {"anchor above the top", {400, 850, 40, 20}, menu, area, {400, 700}},
      {"no room under nor above: on the bottom edge", {400, 60, 40, 20}, menu, {0, 0, 1000, 150}, {400, 0}},
      {"wider than the area: from its left edge", {400, 400, 40, 20}, {1200, 100}, area, {0, 296}},
      {"an area away from the origin", {1650, 420, 40, 20}, menu, {1600, 200, 400, 300}, {1650, 316}},
      {"an area away from the origin, bottom", {1650, 210, 40, 20}, menu, {1600, 200, 400, 300}, {1650, 234}},
  };
  for (const auto& c : cases) {
    const NSRect frame = popupFrameAtAnchor(c.anchor, c.size, c.area, 4);
    EXPECT_EQ(frame.origin, c.expected) << c.what;
    EXPECT_EQ(frame.size, c.size) << c.what;
  }
}

struct FlippedView : NSView {
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

TEST(PopupWindows, AnAnchorIsFoundOnTheScreenThroughFlippedAndUnflippedViews)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1600, 1000}, {0, 0, 1600, 1000}, 1}});
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "unflipped");
    auto window = make<NSWindow>(NSRect{300, 200, 600, 400});
    auto content = make<NSView>(NSRect{0, 0, 600, 400});
    window->setContentView(content);
    std::shared_ptr<NSView> bar = flipped ? std::static_pointer_cast<NSView>(make<FlippedView>(NSRect{0, 340, 600, 60}))
                                          : make<NSView>(NSRect{0, 340, 600, 60});
    content->addSubview(bar);
    // Near the bar's top edge in both: 10 points down from it.
    auto button = make<NSButton>(NSRect{550, flipped ? 10.0 : 20.0, 40, 30});
    bar->addSubview(button);
    window->makeKeyAndOrderFront({});

    const auto onScreen = screenRectOfView(*button);
    ASSERT_TRUE(onScreen);
    EXPECT_EQ(*onScreen, window->convertToScreen(NSRect{550, 360, 40, 30}));

    // A menu wider than the room right of the button keeps to the window: its right
    // edge on the button's, its top under the button.
    const auto origin = popupOriginUnder(*button, {200, 100});
    ASSERT_TRUE(origin);
    EXPECT_EQ(*origin, (NSPoint{onScreen->maxX() - 200, onScreen->minY() - 4 - 100}));
    const NSRect popup{*origin, {200, 100}};
    EXPECT_EQ(window->frame().intersection(popup), popup) << "inside its window";

    button->removeFromSuperview();
    EXPECT_FALSE(screenRectOfView(*button)) << "in no window";
    EXPECT_FALSE(popupOriginUnder(*button, {200, 100}));
  }
}

} // namespace

}  // namespace popup_windows_tests
