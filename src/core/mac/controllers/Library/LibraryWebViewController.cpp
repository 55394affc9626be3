#include "core/mac/controllers/Library/LibraryWebViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"

void LibraryWebViewController::loadView() { setView(make<BasicView>(NSRect{0, 0, 800, 600})); }

void LibraryWebViewController::configure(const std::shared_ptr<LibraryWebViewModel>& viewModel,
                                         const std::shared_ptr<WindowController>& windowController,
                                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  viewModel_ = viewModel;
  windowController_ = windowController;
  libraryCoordinator_ = libraryCoordinator;
}
