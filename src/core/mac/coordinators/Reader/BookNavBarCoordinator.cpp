#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/NavBar/GoToPageViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <algorithm>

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

BookNavBarCoordinator::~BookNavBarCoordinator()
{
  if (currentPopup_)
    currentPopup_->close();
}

const std::shared_ptr<NavBarViewController>& BookNavBarCoordinator::navBarVC()
{
  if (!navBarVC_) {
    if (!navbarStoryboard_)
      navbarStoryboard_ = std::make_shared<NSStoryboard>("Navbar");
    navBarVC_ = instantiateControllerOrFail<NavBarViewController>(*navbarStoryboard_);
    navBarVC_->loadViewIfNeeded();
  }
  return navBarVC_;
}

const std::shared_ptr<GoToPageViewController>& BookNavBarCoordinator::goToPageVC()
{
  if (!goToPageVC_) {
    if (!bookStoryboard_)
      bookStoryboard_ = std::make_shared<NSStoryboard>("Book");
    goToPageVC_ = instantiateControllerOrFail<GoToPageViewController>(*bookStoryboard_);
    goToPageVC_->loadViewIfNeeded();
    goToPageVC_->readerCoordinator = readerCoordinator_;
    goToPageVC_->bookNavBarCoordinator = weak_from_this();
    goToPageVC_->bindButtons();
  }
  return goToPageVC_;
}

void BookNavBarCoordinator::installNavBar(const std::shared_ptr<BookContainerViewController>& bookContainer,
                                          const std::shared_ptr<TintedImageButton>& workbookButton,
                                          const std::shared_ptr<NSViewController>& viewController,
                                          const std::shared_ptr<BasicView>& bottomBar,
                                          const std::shared_ptr<TOCCoordinator>& tocCoordinator)
{
  assertMainThread("BookNavBarCoordinator.installNavBar");
  const auto viewer = viewer_.lock();
  const auto book = bookViewModel_.lock();
  const auto reader = readerViewModel_.lock();
  const auto bookmarks = bookmarksViewModel_.lock();
  if (!viewer || !book || !reader || !bookmarks)
    return;
  const auto& bar = navBarVC();
  bar->populate(viewer, readerDelegate_.lock(), book, reader, workbookButton, bookmarks, bookContainer,
                bookState_.lock(), tocCoordinator);
  if (bookContainer)
    bookContainer->navBarVC = bar;
  if (viewController) {
    const auto& children = viewController->childViewControllers();
    if (std::find(children.begin(), children.end(), bar) == children.end())
      viewController->addChild(bar);
  }
  if (!bottomBar)
    return;
  const auto barView = bar->view();
  barView->setTranslatesAutoresizingMaskIntoConstraints(false);
  barView->setFrame(bottomBar->frame());
  bottomBar->addSubview(barView);
  addFullViewConstraints(barView, bottomBar);
}

void BookNavBarCoordinator::showGoToPage()
{
  if (const auto viewer = viewer_.lock())
    viewer->clearTextSelection();
  if (currentPopup_)
    currentPopup_->close();
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::modal, goToPageVC(),
                                                 NSLocalizedString("Go to Page..."), nullptr, nullptr, nullptr,
                                                 paletteThemeColor6B(), paletteUnselectedButton());
  currentPopup_->show();
}

bool BookNavBarCoordinator::isAtBookStart() { return navBarVC()->isAtBookStart(); }

void BookNavBarCoordinator::goToPageLabel(const std::string& text) { navBarVC()->goToPageLabel(text); }

void BookNavBarCoordinator::createBookmark() { navBarVC()->addBookmark(); }

void BookNavBarCoordinator::goToBookStart() { navBarVC()->goToBookStart(); }

std::optional<std::string> BookNavBarCoordinator::unbookmarkedCurrentPageLabel()
{
  return navBarVC()->unbookmarkedCurrentPageLabel();
}

void BookNavBarCoordinator::updatePageLabels(const PageLabels& pageLabels) { navBarVC()->updatePageLabels(pageLabels); }
