#include "core/mac/controllers/Reader/Workbook/WorkbookAnnotationsViewController.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/foundation/Localization.h"

WorkbookAnnotationsViewController::WorkbookAnnotationsViewController(const NSCoder& coder) : NSViewController(coder) {}

void WorkbookAnnotationsViewController::loadView()
{
  const auto screen = makePlaceholderScreen(340, 480);
  screen.title->setStringValue(NSLocalizedString("Annotations"));
  setView(screen.root);
}

void WorkbookAnnotationsViewController::populate(
    const std::shared_ptr<BookViewModel>& bookViewModel,
    const std::shared_ptr<WorkbookAnnotationsViewModel_V2>& viewModel,
    const std::shared_ptr<WorkbookCoordinator>& workbookCoordinator,
    const std::shared_ptr<UserViewModel>& userViewModel,
    const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator)
{
  bookViewModel_ = bookViewModel;
  viewModel_ = viewModel;
  workbookCoordinator_ = workbookCoordinator;
  userViewModel_ = userViewModel;
  highlightersCoordinator_ = highlightersCoordinator;
  pageLoadPending_ = true;
}

void WorkbookAnnotationsViewController::finishPendingLoad() { pageLoadPending_ = false; }
