#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class BookViewModel;
class HighlightersCoordinator;
class UserViewModel;
class WorkbookAnnotationsViewModel_V2;
class WorkbookCoordinator;

// The workbook's Highlights & Notes tab. An early form: it takes what the workbook gives
// it and keeps the page-load mark; its list comes with the highlights and notes list.
class WorkbookAnnotationsViewController : public NSViewController {
public:
  explicit WorkbookAnnotationsViewController(const NSCoder& coder);

  void loadView() override;

  virtual void populate(const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<WorkbookAnnotationsViewModel_V2>& viewModel,
                        const std::shared_ptr<WorkbookCoordinator>& workbookCoordinator,
                        const std::shared_ptr<UserViewModel>& userViewModel,
                        const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator);
  // Once the viewer has loaded a page, a pending load is over.
  virtual void finishPendingLoad();

  bool pageLoadPending() const { return pageLoadPending_; }
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> viewModel() const { return viewModel_.lock(); }
  std::shared_ptr<WorkbookCoordinator> workbookCoordinator() const { return workbookCoordinator_.lock(); }

private:
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<WorkbookAnnotationsViewModel_V2> viewModel_;
  std::weak_ptr<WorkbookCoordinator> workbookCoordinator_;
  std::weak_ptr<UserViewModel> userViewModel_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  bool pageLoadPending_ = false;
};
