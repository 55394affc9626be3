#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Counts the presses that reach it.
class PressView : public NSView {
public:
  using NSView::NSView;
  void mouseDown(const NSEvent&) override { ++presses; }
  int presses = 0;
};

// A controller whose view is a PressView; writes down its appearance calls.
class Screen : public NSViewController {
public:
  explicit Screen(NSSize size = {200, 120}) : size_(size) {}
  void loadView() override { setView(make<PressView>(NSRect{NSZeroPoint, size_})); }
  void viewWillAppear() override { log.push_back("willAppear"); }
  void viewDidAppear() override { log.push_back("didAppear"); }
  void viewWillDisappear() override { log.push_back("willDisappear"); }
  void viewDidDisappear() override { log.push_back("didDisappear"); }
  PressView& pressView() { return static_cast<PressView&>(*view()); }
  std::vector<std::string> log;

private:
  NSSize size_;
};

struct Presenter {
  Presenter()
  {
    window = make<NSWindow>(NSRect{100, 100, 500, 400});
    window->setContentViewController(controller);
    window->makeKeyAndOrderFront({});
  }
  std::shared_ptr<Screen> controller = make<Screen>(NSSize{500, 400});
  std::shared_ptr<NSWindow> window;
};

bool contains(const std::vector<std::shared_ptr<NSWindow>>& windows, const std::shared_ptr<NSWindow>& window)
{
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

} // namespace

TEST(Presentation, ASheetHangsUnderTheTopEdgeAndHoldsBackItsWindowsInput)
{
  Presenter presenter;
  auto sheetContent = make<Screen>();
  presenter.controller->presentAsSheet(sheetContent);

  auto sheet = sheetContent->view()->window();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(sheet->isKeyWindow());
  EXPECT_TRUE(presenter.window->isMainWindow());
  EXPECT_EQ(sheet->parent(), presenter.window);
  const NSRect area = presenter.window->contentRect(presenter.window->frame());
  EXPECT_EQ(sheet->frame(), (NSRect{area.midX() - 100, area.maxY() - 120, 200, 120}));
  EXPECT_EQ(sheetContent->log, (std::vector<std::string>{"willAppear", "didAppear"}));
  EXPECT_EQ(sheetContent->presentingViewController(), presenter.controller);
  EXPECT_EQ(presenter.controller->presentedViewControllers(),
            (std::vector<std::shared_ptr<NSViewController>>{sheetContent}));
  EXPECT_FALSE(contains(NSApp->windows(), sheet)) << "a sheet is no application window";

  // Input for the window waits; the sheet takes its own.
  TestEvents::click(presenter.controller->pressView(), {10, 10});
  EXPECT_EQ(presenter.controller->pressView().presses, 0);
  TestEvents::click(sheetContent->pressView(), {10, 10});
  EXPECT_EQ(sheetContent->pressView().presses, 1);

  // The sheet moves with its window.
  const NSRect before = sheet->frame();
  presenter.window->setFrameOrigin({presenter.window->frame().minX() + 40, presenter.window->frame().minY()});
  EXPECT_EQ(sheet->frame(), before.offsetBy(40, 0));

  presenter.controller->dismiss(sheetContent);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(sheetContent->log.back(), "didDisappear");
  EXPECT_TRUE(presenter.window->isKeyWindow());
  EXPECT_TRUE(presenter.controller->presentedViewControllers().empty());
  EXPECT_EQ(sheetContent->presentingViewController(), nullptr);
  TestEvents::click(presenter.controller->pressView(), {10, 10});
  EXPECT_EQ(presenter.controller->pressView().presses, 1);

  // The same controller can be presented again.
  presenter.controller->presentAsSheet(sheetContent);
  ASSERT_NE(sheetContent->view()->window(), nullptr);
  EXPECT_NE(sheetContent->view()->window(), sheet);
  EXPECT_TRUE(sheetContent->view()->window()->isVisible());
}

TEST(Presentation, AnyControllerCanEndAPresentation)
{
  Presenter presenter;
  auto sheetContent = make<Screen>();
  presenter.controller->presentAsSheet(sheetContent);
  auto bystander = make<NSViewController>();
  bystander->dismiss(sheetContent);
  EXPECT_EQ(sheetContent->view()->window(), nullptr);
  EXPECT_TRUE(presenter.controller->presentedViewControllers().empty());
  // Dismissing what is not presented does nothing.
  bystander->dismiss(sheetContent);
  bystander->dismiss(nullptr);
}

TEST(Presentation, ASheetOnAWindowWithASheetGoesOnThatSheet)
{
  Presenter presenter;
  auto first = make<Screen>(NSSize{300, 200});
  auto second = make<Screen>(NSSize{200, 100});
  presenter.controller->presentAsSheet(first);
  presenter.controller->presentAsSheet(second);
  auto firstSheet = first->view()->window();
  auto secondSheet = second->view()->window();
  ASSERT_NE(secondSheet, nullptr);
  EXPECT_EQ(secondSheet->parent(), firstSheet);
  EXPECT_TRUE(secondSheet->isKeyWindow());
  TestEvents::click(first->pressView(), {5, 5});
  EXPECT_EQ(first->pressView().presses, 0) << "the first sheet waits for the second";
  EXPECT_EQ(presenter.controller->presentedViewControllers().size(), 2u);
}

TEST(Presentation, NothingIsPresentedWithoutAWindowOrTwice)
{
  auto loose = make<Screen>();
  auto content = make<Screen>();
  loose->presentAsSheet(content);
  EXPECT_EQ(content->presentingViewController(), nullptr);
  EXPECT_TRUE(loose->presentedViewControllers().empty());

  Presenter presenter;
  presenter.controller->presentAsSheet(content);
  auto sheet = content->view()->window();
  presenter.controller->presentAsSheet(content);
  presenter.controller->present(content, NSZeroRect, presenter.controller->view(), NSRectEdge::maxY,
                                NSPopoverBehavior::transient);
  EXPECT_EQ(content->view()->window(), sheet);
  EXPECT_EQ(presenter.controller->presentedViewControllers().size(), 1u);
  presenter.controller->presentAsSheet(presenter.controller);
  EXPECT_EQ(presenter.controller->presentedViewControllers().size(), 1u);
}

TEST(Presentation, APopoverPresentationEndsWhenTheUserClosesIt)
{
  Presenter presenter;
  auto anchor = make<NSView>(NSRect{200, 150, 40, 20});
  auto elsewhere = make<PressView>(NSRect{0, 0, 50, 50});
  presenter.controller->view()->addSubview(anchor);
  presenter.controller->view()->addSubview(elsewhere);
  auto content = make<Screen>();
  presenter.controller->present(content, anchor->bounds(), anchor, NSRectEdge::maxY, NSPopoverBehavior::transient);

  auto bubble = content->view()->window();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(content->presentingViewController(), presenter.controller);
  const NSRect anchorOnScreen = presenter.window->convertToScreen(anchor->convertTo(anchor->bounds(), nullptr));
  EXPECT_EQ(bubble->frame().minY(), anchorOnScreen.maxY());

  TestEvents::click(*elsewhere, {5, 5});
  EXPECT_EQ(elsewhere->presses, 1) << "the press that closes a transient popover goes on";
  VirtualScheduler::current().runUntilIdle(); // the fade
  EXPECT_EQ(content->view()->window(), nullptr);
  EXPECT_EQ(content->presentingViewController(), nullptr);
  EXPECT_TRUE(presenter.controller->presentedViewControllers().empty());

  // Dismissed by code, an application-defined one closes as well.
  presenter.controller->present(content, anchor->bounds(), anchor, NSRectEdge::maxY,
                                NSPopoverBehavior::applicationDefined);
  TestEvents::click(*elsewhere, {5, 5});
  EXPECT_NE(content->view()->window(), nullptr);
  presenter.controller->dismiss(content);
  EXPECT_TRUE(presenter.controller->presentedViewControllers().empty());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(content->view()->window(), nullptr);
}
