#include "ui/KitWindow.h"

#include "core/mac/ui/popups/EscapableWindow.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  auto presenter = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, controller, "Choose",
                                      NSRect{300, 200, 200, 120});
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
  auto outerPresenter = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, outer, "Outer", NSRect{0, 0, 200, 120});
  bool outerEndedByItsOwnClose = false;
  ModalScripts::push([&](NSWindow&) {
    auto inner = make<ClosingController>();
    auto innerPresenter =
        make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, inner, "Inner", NSRect{20, 20, 200, 120});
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

} // namespace
