// Presenting view controllers as sheets and in popovers.
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/views/detail/Presentation.h"
#include "platform/appkit/views/detail/SheetWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <QtGlobal>

#include <algorithm>

bool NSViewController::canPresent(const std::shared_ptr<NSViewController>& viewController, const char* how) const
{
  if (!viewController || viewController.get() == this) {
    qWarning("%s: nothing to present", how);
    return false;
  }
  if (viewController->presenting_.lock()) {
    qWarning("%s: the view controller is presented already", how);
    return false;
  }
  return true;
}

void NSViewController::beginPresentation(const std::shared_ptr<NSViewController>& viewController,
                                         std::shared_ptr<detail::Presentation> presentation)
{
  viewController->presenting_ = std::static_pointer_cast<NSViewController>(shared_from_this());
  presented_.push_back(viewController);
  presentations_.push_back(std::move(presentation));
}

std::shared_ptr<detail::Presentation> NSViewController::endPresentation(NSViewController& presented)
{
  auto presenter = presented.presenting_.lock();
  presented.presenting_.reset();
  if (!presenter)
    return nullptr;
  auto keep = std::static_pointer_cast<NSViewController>(presented.shared_from_this());
  auto at = std::find(presenter->presented_.begin(), presenter->presented_.end(), keep);
  if (at == presenter->presented_.end())
    return nullptr;
  const auto index = at - presenter->presented_.begin();
  auto presentation = std::move(presenter->presentations_[std::size_t(index)]);
  presenter->presented_.erase(at);
  presenter->presentations_.erase(presenter->presentations_.begin() + index);
  return presentation;
}

void NSViewController::presentAsSheet(const std::shared_ptr<NSViewController>& viewController)
{
  assertMainThread("NSViewController.presentAsSheet");
  if (!canPresent(viewController, "presentAsSheet"))
    return;
  auto window = isViewLoaded() ? view_->window() : nullptr;
  if (!window) {
    qWarning("presentAsSheet: the presenting controller's view is in no window; nothing is presented");
    return;
  }
  // A window that shows a sheet already takes the new one on that sheet.
  while (auto sheet = detail::SheetWindow::attachedTo(*window))
    window = sheet;
  auto presentation = std::make_shared<detail::Presentation>();
  presentation->sheet = make<detail::SheetWindow>(viewController);
  beginPresentation(viewController, presentation);
  presentation->sheet->attach(window);
}

void NSViewController::present(const std::shared_ptr<NSViewController>& viewController, NSRect asPopoverRelativeTo,
                               const std::shared_ptr<NSView>& of, NSRectEdge preferredEdge,
                               NSPopoverBehavior behavior)
{
  assertMainThread("NSViewController.present(asPopoverRelativeTo:)");
  if (!canPresent(viewController, "present(asPopoverRelativeTo:)"))
    return;
  if (!of || !of->window()) {
    qWarning("present(asPopoverRelativeTo:): the positioning view is in no window; nothing is presented");
    return;
  }
  auto presentation = std::make_shared<detail::Presentation>();
  auto popover = make<NSPopover>();
  presentation->popover = popover;
  popover->setBehavior(behavior);
  popover->setContentViewController(viewController);
  // A popover the user closes ends the presentation.
  std::weak_ptr<NSViewController> weak = viewController;
  popover->onClosed_ = [weak] {
    if (auto presented = weak.lock())
      endPresentation(*presented);
  };
  beginPresentation(viewController, presentation);
  popover->show(asPopoverRelativeTo, of, preferredEdge);
  if (!popover->isShown())
    endPresentation(*viewController);
}

void NSViewController::dismiss(const std::shared_ptr<NSViewController>& viewController)
{
  assertMainThread("NSViewController.dismiss");
  if (!viewController)
    return;
  auto presentation = endPresentation(*viewController);
  if (!presentation)
    return;
  if (auto popover = presentation->popover) {
    popover->onClosed_ = nullptr;
    popover->close();
  }
  if (auto sheet = presentation->sheet) {
    sheet->close();
    // The controller's view leaves the sheet, so that it can be presented again.
    sheet->setContentView(nullptr);
    sheet->setContentViewController(nullptr);
  }
  // Let go on a later turn: the event that asked for the dismissal may still be on
  // its way through the sheet.
  MainScheduler::main().post([presentation] {});
}
