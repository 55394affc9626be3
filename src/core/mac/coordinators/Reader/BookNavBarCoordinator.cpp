#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"

#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"

BookNavBarCoordinator::BookNavBarCoordinator(const std::shared_ptr<BookState>& bookState,
                                             const std::shared_ptr<ViewerBookViewController>& viewer,
                                             const std::shared_ptr<BookViewModel>& bookViewModel,
                                             const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                             const std::shared_ptr<BookReaderDelegate>& readerDelegate,
                                             const std::shared_ptr<BookmarksViewModel>& bookmarksViewModel,
                                             const std::shared_ptr<ReaderCoordinator>& readerCoordinator)
    : bookState_(bookState), viewer_(viewer), bookViewModel_(bookViewModel), readerViewModel_(readerViewModel),
      readerDelegate_(readerDelegate), bookmarksViewModel_(bookmarksViewModel), readerCoordinator_(readerCoordinator)
{
}

void BookNavBarCoordinator::installNavBar(const std::shared_ptr<BookContainerViewController>&,
                                          const std::shared_ptr<TintedImageButton>&,
                                          const std::shared_ptr<NSViewController>&, const std::shared_ptr<BasicView>&,
                                          const std::shared_ptr<TOCCoordinator>&)
{
}

const std::shared_ptr<NavBarViewController>& BookNavBarCoordinator::navBarVC()
{
  if (!navBarVC_)
    navBarVC_ = std::make_shared<NavBarViewController>();
  return navBarVC_;
}
