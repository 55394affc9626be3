#include "core/mac/controllers/Reader/Workbook/WorkbookViewController.h"

#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/TextViews.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

namespace {
constexpr CGFloat workbookHeaderHeight = 56;
} // namespace

void WorkbookViewController::loadView() { loadCard(workbookHeaderHeight); }

void WorkbookViewController::viewDidLoad()
{
  PanelCardViewController::viewDidLoad();
  progressIndicatorVC()->showProgress(true);
}

void WorkbookViewController::configure(const NSAttributedString& title, std::function<void()> closeMethod)
{
  assertMainThread("WorkbookViewController.configure");
  loadViewIfNeeded();
  setPanelCloseMethod(std::move(closeMethod));
  showTitle(title);
  bindCloseButton();
}

void WorkbookViewController::show(const std::shared_ptr<NSViewController>& viewController)
{
  assertMainThread("WorkbookViewController.show");
  showInContent(viewController);
}

void WorkbookViewController::focusCloseButtonSoon()
{
  DispatchQueue::main().asyncAfter(
      1.0, [self = std::static_pointer_cast<WorkbookViewController>(shared_from_this())] {
        // The reader may have closed in the meantime: its views are gone then.
        if (!self->isViewLoaded())
          return;
        const auto button = self->closePanelButton();
        const auto window = self->view()->window();
        // A card or a note being written in the workbook meanwhile keeps the keys.
        if (button && window && !isWritingText(*window, *self->view()))
          window->makeFirstResponder(button);
      });
}
