#include "ApplicationRun.h"

#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/popups/TitlebarViewController.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

namespace {

// A screen with one button, which takes the keyboard when the popup opens.
class Panel : public NSViewController {
public:
  void loadView() override
  {
    auto root = make<NSView>(NSRect{0, 0, 300, 200});
    root->addSubview(make<NSButton>(NSRect{20, 20, 100, 30}));
    setView(root);
  }
};

} // namespace

// While a framed popup is key, its frame answers quitting, the confirm-on-quit
// preference and closing, as the library window would.
TEST(PopupMenuCommands, QuitAndConfirmOnQuitStayUsableWhileAFramedPopupIsKey)
{
  ApplicationRun run;
  run.launch();
  auto panel = make<Panel>();
  auto presenter = make<PopupWindows>(PopupWindowStyle::nonModal, panel, "Print");
  presenter->show();
  auto popup = presenter->windowController()->window();
  ASSERT_TRUE(popup->isKeyWindow());
  auto titlebar = std::dynamic_pointer_cast<TitlebarViewController>(popup->contentViewController());
  ASSERT_TRUE(titlebar);

  auto menu = make<NSMenu>("Lexishelf");
  auto confirm = make<NSMenuItem>("Confirm on Quit", "toggleConfirmOnQuit:");
  auto quit = make<NSMenuItem>("Quit", "quitApplication:");
  auto close = make<NSMenuItem>("Close", "close:");
  for (const auto& item : {confirm, quit, close})
    menu->addItem(item);
  auto manager = ApplicationRun::manager();
  for (bool confirmOnQuit : {true, false}) {
    manager->confirmOnApplicationClose = confirmOnQuit;
    menu->update();
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(confirm->state(), confirmOnQuit ? NSControlStateValue::on : NSControlStateValue::off);
    EXPECT_TRUE(quit->isEnabled());
    EXPECT_TRUE(close->isEnabled());
  }
  for (const auto* action : {"toggleConfirmOnQuit:", "quitApplication:", "close:"})
    EXPECT_EQ(NSApp->targetForAction(action), titlebar) << action;

  NSApp->sendAction("toggleConfirmOnQuit:", nullptr, {});
  EXPECT_TRUE(manager->confirmOnApplicationClose) << "toggled from off";
  NSApp->sendAction("close:", nullptr, {});
  EXPECT_FALSE(popup->isVisible());

  manager->confirmOnApplicationClose = false;
  presenter->show();
  manager.reset();
  NSApp->sendAction("quitApplication:", nullptr, {});
  EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::quit);
}
