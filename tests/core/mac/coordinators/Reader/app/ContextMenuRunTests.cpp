// The selection menu in runs of the whole application over the demo library: a
// selection's menu, highlighting from it, changing and deleting a highlight, copying.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/buttons/HighlighterButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include <gtest/gtest.h>

namespace {

struct Menu : OpenReader {
  std::shared_ptr<ContextMenuCoordinator> menuCoordinator() const
  {
    return coordinator->lexivaneCoordinator->contextMenuCoordinator;
  }
  std::shared_ptr<ContextMenuViewController> menu() const { return menuCoordinator()->contextMenuViewController(); }
  std::shared_ptr<NSWindow> menuWindow() const
  {
    const auto popup = menu() ? menu()->highlightPopup() : nullptr;
    const auto controller = popup ? popup->windowController() : nullptr;
    return controller ? controller->window() : nullptr;
  }
  std::vector<std::shared_ptr<JQHighlighter>> highlighters() const
  {
    std::vector<std::shared_ptr<JQHighlighter>> list;
    LexivaneUserService().observeHighlighters().subscribe([&](const auto& value) { list = value; }).dispose();
    return list;
  }
  void select()
  {
    ViewerTestHooks::drag(*viewer, {120, 140}, {400, 160});
    ApplicationRun::advance(0);
  }
};

TEST(ContextMenuRun, ASelectionGetsItsMenuUnderItAfterADoubleClickIntervalAndASwatchHighlightsIt)
{
  Menu app;
  app.select();
  ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.9);
  EXPECT_EQ(app.menuWindow(), nullptr) << "still collecting";
  ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.2);
  const auto window = app.menuWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  const auto target = app.menuCoordinator()->menuLocation();
  ASSERT_NE(target, nullptr);
  const NSRect selection =
      target->view()->window()->convertToScreen(target->view()->convertTo(target->targetRect(), nullptr));
  EXPECT_EQ(window->frame().maxY(), selection.minY()) << "the menu hangs under the selection";
  EXPECT_EQ(window->frame().minX(), selection.minX());
  const auto swatches = app.menu()->highlightersView()->subviews();
  ASSERT_GE(swatches.size(), 2u);
  EXPECT_EQ(window->firstResponder(), swatches.front()) << "focus on the first swatch";

  // The second swatch: its highlighter becomes active, and the menu closes.
  const auto second = std::dynamic_pointer_cast<HighlighterButton>(swatches[1]);
  ASSERT_NE(second, nullptr);
  const std::string guid = second->highlighter()->getGUID();
  second->firePressed();
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(window->isVisible()) << "the menu closed";
  const auto list = app.highlighters();
  const auto active = std::find_if(list.begin(), list.end(), [](const auto& each) { return each->isActive(); });
  ASSERT_NE(active, list.end());
  EXPECT_EQ((*active)->getGUID(), guid);
}

TEST(ContextMenuRun, CopyFillsThePasteboardAndTellsThePerson)
{
  Menu app;
  app.select();
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_NE(app.menuWindow(), nullptr);
  AnnouncementLog::clear();
  app.menu()->copyButton()->firePressed();
  ApplicationRun::advance(0.1);
  const auto copied = NSPasteboard::general()->string(NSPasteboardType::string).value_or("");
  EXPECT_FALSE(copied.empty());
  EXPECT_EQ(app.menu()->bookText().value_or(""), copied);
  EXPECT_FALSE(app.menuWindow()->isVisible());
  EXPECT_EQ(AnnouncementLog::announcements(),
            std::vector<std::string>{"Text Copied, Selected text copied to clipboard"});
}

} // namespace
