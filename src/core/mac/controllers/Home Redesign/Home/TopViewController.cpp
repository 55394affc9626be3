#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

void TopViewController::loadView()
{
  auto root = make<DragAndDropView>(NSRect{0, 0, 1024, 720});
  pageArea_ = make<BasicView>(NSRect{0, 0, 1024, 720});
  pageArea_->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  root->addSubview(pageArea_);
  setView(root);
}

std::shared_ptr<DragAndDropView> TopViewController::theView() const
{
  return isViewLoaded() ? std::dynamic_pointer_cast<DragAndDropView>(const_cast<TopViewController*>(this)->view())
                        : nullptr;
}

void TopViewController::populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                 const std::shared_ptr<WindowController>& windowController, std::string brand,
                                 const std::shared_ptr<UserState>& userState,
                                 const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                                 bool useDeclarativeLibrary,
                                 const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                 bool showAccountEnabled)
{
  assertMainThread("TopViewController.populate");
  libraryCoordinator_ = libraryCoordinator;
  windowController_ = windowController;
  brand_ = std::move(brand);
  userState_ = userState;
  libraryViewModel_ = libraryViewModel;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  showAccountEnabled_ = showAccountEnabled;
  const auto home = make<NSStoryboard>("Home");
  myLibraryVC = instantiateControllerOrFail<BookListViewController>(*home);
  myLibraryVC->loadViewIfNeeded();
  myLibraryVC->setUpHeader(std::nullopt, libraryCoordinator, userState, bookOptionsMenuCoordinator);
  favoritesVC = instantiateControllerOrFail<BookListViewController>(*home);
  favoritesVC->loadViewIfNeeded();
  favoritesVC->setUpHeader(NSLocalizedString("Favorites"), libraryCoordinator, userState, bookOptionsMenuCoordinator);
  setUpSearch(useDeclarativeLibrary);
}

void TopViewController::setUpSearch(bool useDeclarativeLibrary) { declarativeSearch_ = useDeclarativeLibrary; }

void TopViewController::selectTab(Tab tab)
{
  assertMainThread("TopViewController.selectTab");
  shownTab_ = tab;
  const auto area = pageArea_;
  if (!area)
    return;
  const auto self = std::static_pointer_cast<TopViewController>(shared_from_this());
  std::shared_ptr<NSViewController> page;
  if (tab == Tab::explore) {
    if (auto library = libraryCoordinator_.lock(); library && library->containerCoordinator)
      page = library->containerCoordinator->placeExploreController(self, area, currentPage_.lock());
  } else if (tab == Tab::myLibrary && myLibraryVC) {
    page = embedChildViewController(myLibraryVC, self, area, currentPage_.lock());
  } else if (tab == Tab::favorites && favoritesVC) {
    page = embedChildViewController(favoritesVC, self, area, currentPage_.lock());
  }
  currentPage_ = page;
}

void TopViewController::showUpdatingOverlay(const std::string& title, const std::string& detail)
{
  // No text hides it.
  if (title.empty() && detail.empty())
    updatingOverlay_.reset();
  else
    updatingOverlay_ = std::make_pair(title, detail);
}
