#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class LibraryCoordinator;
class LibraryWebViewModel;
class WindowController;

// A web-backed library page (Explore, Classes). An early form: it keeps the page's view
// model and owners; the page and its messages come with the library sidebar.
class LibraryWebViewController : public NSViewController {
public:
  explicit LibraryWebViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void configure(const std::shared_ptr<LibraryWebViewModel>& viewModel,
                 const std::shared_ptr<WindowController>& windowController,
                 const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);

  std::shared_ptr<LibraryWebViewModel> viewModel() const { return viewModel_; }

private:
  std::shared_ptr<LibraryWebViewModel> viewModel_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
};
