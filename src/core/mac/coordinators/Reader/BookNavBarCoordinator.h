#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>

class BasicView;
class BookContainerViewController;
class BookmarksViewModel;
class BookReaderDelegate;
class BookState;
class BookViewModel;
class NSViewController;
class NavBarViewController;
class ReaderCoordinator;
class ReaderViewModel;
class TOCCoordinator;
class TintedImageButton;
class ViewerBookViewController;

// The reader's navigation bar. An early form: its bar controller exists, and
// installing it does nothing until the bar is built.
class BookNavBarCoordinator : public Coordinator {
public:
  BookNavBarCoordinator(const std::shared_ptr<BookState>& bookState, const std::shared_ptr<ViewerBookViewController>& viewer,
                        const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                        const std::shared_ptr<BookReaderDelegate>& readerDelegate,
                        const std::shared_ptr<BookmarksViewModel>& bookmarksViewModel,
                        const std::shared_ptr<ReaderCoordinator>& readerCoordinator);

  virtual void installNavBar(const std::shared_ptr<BookContainerViewController>& bookContainer,
                             const std::shared_ptr<TintedImageButton>& workbookButton,
                             const std::shared_ptr<NSViewController>& viewController,
                             const std::shared_ptr<BasicView>& bottomBar,
                             const std::shared_ptr<TOCCoordinator>& tocCoordinator);
  // Made on first use.
  const std::shared_ptr<NavBarViewController>& navBarVC();

private:
  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<BookReaderDelegate> readerDelegate_;
  std::weak_ptr<BookmarksViewModel> bookmarksViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::shared_ptr<NavBarViewController> navBarVC_;
};
