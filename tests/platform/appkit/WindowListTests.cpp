#include "KitTestSupport.h"

#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace window_list_tests {

namespace {

std::vector<std::string> titles(const std::vector<std::shared_ptr<NSWindow>>& windows)
{
  std::vector<std::string> result;
  for (const auto& window : windows)
    result.push_back(window->title());
  return result;
}

std::shared_ptr<NSWindow> titled(const std::string& title, NSWindowStyleMask style = NSWindowStyleMask::titled |
                                                                                      NSWindowStyleMask::closable)
{
  auto window = make<NSWindow>(NSRect{100, 100, 300, 200}, style);
  window->setTitle(title);
  return window;
}

bool listed(const std::shared_ptr<NSWindow>& window)
{
  const auto all = NSApp->windows();
  return std::find(all.begin(), all.end(), window) != all.end();
}

class Content : public NSViewController {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 200, 100})); }
};

TEST(ApplicationWindows, AWindowShownAgainAfterCloseComesBackAfterTheOthers)
{
  auto a = titled("A");
  auto b = titled("B");
  auto c = titled("C");
  for (const auto& window : {a, b, c})
    window->makeKeyAndOrderFront({});
  a->close();
  EXPECT_EQ(titles(NSApp->windows()), (std::vector<std::string>{"B", "C"}));
  a->close(); // a second close does nothing

  a->makeKeyAndOrderFront({});
  EXPECT_EQ(titles(NSApp->windows()), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(a->isKeyWindow());
  EXPECT_TRUE(a->isMainWindow());

  ModalScripts::answer(42);
  EXPECT_EQ(NSApp->runModal(a), 42) << "it runs a modal session like any other window";
  a->close();
  ModalScripts::push([](NSWindow& window) { NSApp->stopModal(window.isKeyWindow() ? 5 : 6); });
  EXPECT_EQ(NSApp->runModal(a), 5) << "a modal session brings a closed window back as key";
  EXPECT_EQ(titles(NSApp->windows()), (std::vector<std::string>{"B", "C", "A"}));
}

TEST(ApplicationWindows, HoldEveryKindOfWindowUntilCloseButPopoversAndSheets)
{
  auto document = titled("Document", NSWindowStyleMask::titled | NSWindowStyleMask::closable |
                                         NSWindowStyleMask::resizable);
  document->makeKeyAndOrderFront({});
  std::shared_ptr<NSWindow> panel = make<NSPanel>(NSRect{0, 0, 200, 100}, NSWindowStyleMask::titled);
  panel->setTitle("Panel");
  panel->orderFront({});
  auto popup = make<NSWindow>(NSRect{0, 0, 200, 100}, NSWindowStyleMask::borderless);
  popup->setTitle("Popup");
  popup->orderFront({});
  auto child = titled("Child");
  document->addChildWindow(child, NSWindowOrderingMode::above);
  for (const auto& window : {document, panel, popup, child})
    EXPECT_TRUE(listed(window)) << window->title();

  auto popover = make<NSPopover>();
  popover->setAnimates(false);
  popover->setContentViewController(make<Content>());
  popover->show(NSZeroRect, document->contentView(), NSRectEdge::maxY);
  auto bubble = popover->contentViewController()->view()->window();
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(listed(bubble)) << "a popover";

  auto presenter = make<Content>();
  document->setContentViewController(presenter);
  auto sheetContent = make<Content>();
  presenter->presentAsSheet(sheetContent);
  auto sheet = sheetContent->view()->window();
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(listed(sheet)) << "a sheet";
  presenter->dismiss(sheetContent);
  popover->close();

  // An alert's panel is there while it runs.
  auto alert = std::make_shared<NSAlert>();
  alert->setMessageText("Remove the download?");
  bool alertListed = false;
  ModalScripts::push([&](NSWindow& window) {
    alertListed = listed(std::static_pointer_cast<NSWindow>(window.shared_from_this()));
    NSApp->stopModal(NSAlertFirstButtonReturn);
  });
  alert->runModal();
  EXPECT_TRUE(alertListed);

  for (const auto& window : {panel, popup, child}) {
    window->close();
    EXPECT_FALSE(listed(window)) << window->title();
  }
}

TEST(ApplicationModal, StopModalWithoutASessionDoesNothing)
{
  NSApp->stopModal();
  NSApp->stopModal(3);
  NSApp->abortModal();
  auto window = titled("Question");
  ModalScripts::answer(9);
  EXPECT_EQ(NSApp->runModal(window), 9) << "no earlier stop leaks into the next session";
}

// Implements windowShouldClose(_:) (answering no) only when it says so.
class Delegate : public NSWindowDelegate {
public:
  bool respondsTo(const std::string& selector) const override
  {
    return selector != "windowShouldClose:" || implementsShouldClose;
  }
  bool windowShouldClose(NSWindow&) override
  {
    ++asked;
    return false;
  }
  bool implementsShouldClose = true;
  int asked = 0;
};

TEST(WindowDelegate, CallersAskWhetherAnOptionalMemberIsImplemented)
{
  auto window = titled("Reader");
  auto delegate = std::make_shared<Delegate>();
  window->setDelegate(delegate);
  window->makeKeyAndOrderFront({});

  window->performClose({});
  EXPECT_EQ(delegate->asked, 1);
  EXPECT_TRUE(window->isVisible()) << "the delegate said no";

  delegate->implementsShouldClose = false;
  window->performClose({});
  EXPECT_EQ(delegate->asked, 1) << "a member the delegate does not implement is not called";
  EXPECT_FALSE(window->isVisible()) << "and the window closes as without it";
}

} // namespace

}  // namespace window_list_tests
