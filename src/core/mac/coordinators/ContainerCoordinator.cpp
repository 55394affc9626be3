#include "core/mac/coordinators/ContainerCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Library/LibraryWebViewController.h"
#include "core/mac/controllers/Library/ViewPanel/PanelHolderViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/LibraryWebViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/Driver.h"

namespace {

NSStoryboard& storyboard(std::shared_ptr<NSStoryboard>& holder, const char* name)
{
  if (!holder)
    holder = make<NSStoryboard>(name);
  return *holder;
}

// Takes the panel shown last out of the page; the panel keeps its controller for the next show.
void takeDown(const std::shared_ptr<NSView>& view, const std::shared_ptr<NSViewController>& controller)
{
  if (view)
    view->removeFromSuperview();
  if (controller)
    controller->removeFromParent();
}

} // namespace

ContainerCoordinator::ContainerCoordinator(const std::shared_ptr<MainViewController>& mainViewController,
                                           const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                           const std::shared_ptr<WindowController>& windowController,
                                           const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                                           bool shopNowEnabled, bool flashcardsEnabled, std::string urlScheme,
                                           std::string appName, std::string appBrand,
                                           const std::shared_ptr<UserState>& userState, bool askwynEnabled,
                                           const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                           std::string faqURL, bool showAccountEnabled)
    : shopNowEnabled(shopNowEnabled), flashcardsEnabled(flashcardsEnabled), urlScheme(std::move(urlScheme)),
      appName(std::move(appName)), appBrand(std::move(appBrand)), askwynEnabled(askwynEnabled),
      faqURL(std::move(faqURL)), showAccountEnabled(showAccountEnabled), mainViewController_(mainViewController),
      libraryCoordinator_(libraryCoordinator), windowController_(windowController),
      libraryViewModel_(libraryViewModel), userState_(userState), bookOptionsMenuCoordinator_(bookOptionsMenuCoordinator)
{
}

ContainerCoordinator::~ContainerCoordinator() = default;

NSStoryboard& ContainerCoordinator::libraryStoryboard() { return storyboard(libraryStoryboard_, "Library"); }
NSStoryboard& ContainerCoordinator::librarySearchStoryboard()
{
  return storyboard(librarySearchStoryboard_, "LibrarySearch");
}
NSStoryboard& ContainerCoordinator::homeStoryboard() { return storyboard(homeStoryboard_, "Home"); }
NSStoryboard& ContainerCoordinator::viewPanelStoryboard() { return storyboard(viewPanelStoryboard_, "ViewPanel"); }

void ContainerCoordinator::start()
{
  assertMainThread("ContainerCoordinator.start");
  placeLibraryInMainVC();
  bindSelectedTab();
}

void ContainerCoordinator::closeLibraryInfoPanel(bool clearBook, bool focusOpener)
{
  if (auto library = libraryCoordinator_.lock())
    library->closeInfoPanel(clearBook, focusOpener);
}

void ContainerCoordinator::placeLibraryInMainVC()
{
  assertMainThread("ContainerCoordinator.placeLibraryInMainVC");
  auto main = mainViewController_.lock();
  auto userState = userState_.lock();
  auto libraryViewModel = libraryViewModel_.lock();
  if (!main || !userState || !libraryViewModel)
    return;
  closeLibraryInfoPanel(true, true);
  if (topViewController) {
    topViewController->setUpSearch(useDeclarativeLibrary);
  } else {
    topViewController = instantiateControllerOrFail<TopViewController>(homeStoryboard());
    topViewController->loadViewIfNeeded();
    topViewController->populate(libraryCoordinator_.lock(), windowController_.lock(), appBrand, libraryViewModel,
                                userState, useDeclarativeLibrary, bookOptionsMenuCoordinator_.lock(),
                                showAccountEnabled);
  }
  DispatchQueue::main().async([main, top = topViewController] {
    main->currentViewController =
        embedChildViewController(top, main, main->view(), main->currentViewController.lock());
  });
}

void ContainerCoordinator::bindSelectedTab()
{
  assertMainThread("ContainerCoordinator.bindSelectedTab");
  auto libraryViewModel = libraryViewModel_.lock();
  if (!libraryViewModel)
    return;
  std::weak_ptr<ContainerCoordinator> weakSelf = weak_from_this();
  subscriptions.push_back(libraryViewModel->selectedTab.publisher().sink([weakSelf](Tab tab) {
    if (auto self = weakSelf.lock(); self && self->topViewController)
      self->topViewController->selectTab(tab);
  }));
}

std::shared_ptr<NSViewController>
ContainerCoordinator::placeExploreController(const std::shared_ptr<NSViewController>& parentViewController,
                                             const std::shared_ptr<NSView>& parentView,
                                             const std::shared_ptr<NSViewController>& currentSubViewController)
{
  assertMainThread("ContainerCoordinator.placeExploreController");
  closeLibraryInfoPanel(true, true);
  logEvent(AnalyticsEvent::explore_library);
  return placeWebPage(LibraryWebViewType::explore, exploreViewController, parentViewController, parentView,
                      currentSubViewController);
}

std::shared_ptr<NSViewController>
ContainerCoordinator::placeClassesController(const std::shared_ptr<NSViewController>& parentViewController,
                                             const std::shared_ptr<NSView>& parentView,
                                             const std::shared_ptr<NSViewController>& currentSubViewController)
{
  assertMainThread("ContainerCoordinator.placeClassesController");
  closeLibraryInfoPanel(true, true);
  return placeWebPage(LibraryWebViewType::classes, classesViewController, parentViewController, parentView,
                      currentSubViewController);
}

std::shared_ptr<NSViewController>
ContainerCoordinator::placeWebPage(LibraryWebViewType type, std::shared_ptr<LibraryWebViewController>& page,
                                   const std::shared_ptr<NSViewController>& parentViewController,
                                   const std::shared_ptr<NSView>& parentView,
                                   const std::shared_ptr<NSViewController>& currentSubViewController)
{
  if (page)
    return embedChildViewController(page, parentViewController, parentView, currentSubViewController);
  auto libraryViewModel = libraryViewModel_.lock();
  if (!libraryViewModel) {
    logDebug("placeWebPage - no library view model for the web page");
    return nullptr;
  }
  auto made = instantiateControllerOrFail<LibraryWebViewController>(libraryStoryboard());
  auto viewModel =
      std::make_shared<LibraryWebViewModel>(type, urlScheme, libraryViewModel->updateAction.executing().asDriver(false));
  made->loadViewIfNeeded();
  made->configure(viewModel, windowController_.lock(), libraryCoordinator_.lock());
  page = made;
  return embedChildViewController(page, parentViewController, parentView, currentSubViewController);
}

void ContainerCoordinator::showInfoPanel(const std::shared_ptr<NSViewController>& panel,
                                         std::function<void()> completion)
{
  assertMainThread("ContainerCoordinator.showInfoPanel");
  currentViewController = topViewController;
  if (!topViewController)
    return;
  const auto top = topViewController->view();
  setDragAndDropEnabled(false);
  takeDown(infoPanelView, infoPanelViewController);
  infoPanelViewController = panel;
  if (panel->parent() != topViewController)
    topViewController->addChild(panel);
  infoPanelView = panel->view();
  if (infoPanelView) {
    infoPanelView->setTranslatesAutoresizingMaskIntoConstraints(false);
    top->addSubview(infoPanelView);
    using A = NSLayoutAttribute;
    const auto pin = [&](A attribute, double constant) {
      top->addConstraint(
          makeLayoutConstraint(infoPanelView, attribute, NSLayoutRelation::equal, top, attribute, 1, constant));
    };
    pin(A::leading, 0);
    pin(A::trailing, panelSlideDistance);
    pin(A::top, 0);
    pin(A::bottom, 0);
  }
  std::shared_ptr<NSLayoutConstraint> slide;
  for (const auto& constraint : top->constraints())
    if (constraint->constant() == panelSlideDistance) {
      slide = constraint;
      break;
    }
  if (!slide)
    return;
  NSAnimationContext::runAnimationGroup(
      [slide](NSAnimationContext& context) {
        context.setDuration(panelSlideDuration);
        slide->animator().setConstant(0);
      },
      [completion = std::move(completion)] {
        if (completion)
          completion();
      });
}

void ContainerCoordinator::showViewPanel(const std::shared_ptr<BookViewModel>& book, bool showAccessibilityTab)
{
  assertMainThread("ContainerCoordinator.showViewPanel");
  bookViewModel = book;
  const auto main = mainViewController_.lock();
  if (useDeclarativeLibrary) {
    if (!panelHolderViewController) {
      panelHolderViewController = instantiateControllerOrFail<PanelHolderViewController>(viewPanelStoryboard());
      panelHolderViewController->loadViewIfNeeded();
      panelHolderViewController->populate(libraryCoordinator_.lock(), shared_from_this(), libraryViewModel_.lock());
    }
    const auto holder = panelHolderViewController;
    if (main) {
      holder->rotorHandlerDelegate = main->rotorHandler;
      holder->collectRotorItems();
    }
    holder->showBook(book);
    showInfoPanel(holder, [holder] { holder->panelDidAppear(); });
    return;
  }
  if (!viewPanelViewController) {
    viewPanelViewController = instantiateControllerOrFail<ViewPanelViewController>(viewPanelStoryboard());
    viewPanelViewController->loadViewIfNeeded();
    viewPanelViewController->configureCloseButton(libraryCoordinator_.lock());
  }
  const auto panel = viewPanelViewController;
  if (main) {
    panel->rotorHandlerDelegate = main->rotorHandler;
    panel->collectRotorItems();
  }
  panel->showDetails(book, showAccessibilityTab ? BookDetailTabType::other : BookDetailTabType::info);
  showInfoPanel(panel, [panel] {
    panel->focusBookCover();
    if (auto view = panel->theView())
      view->hideSiblingTooltipsForSlideOver(true);
  });
}

void ContainerCoordinator::openViewPanelBook(const std::shared_ptr<BookViewModel>& book, bool showAccessibilityTab)
{
  assertMainThread("ContainerCoordinator.openViewPanelBook");
  // The same object, not merely the same book: a new model is shown afresh.
  if (bookViewModel == book && !useDeclarativeLibrary && viewPanelViewController) {
    viewPanelViewController->handleButtonClick(showAccessibilityTab ? 1 : 0);
    if (auto library = libraryCoordinator_.lock())
      if (auto manager = library->windowController.lock())
        manager->showLibraryWindow();
    return;
  }
  closeLibraryInfoPanel(false, false);
  showViewPanel(book, showAccessibilityTab);
}

void ContainerCoordinator::showSearchPanel(const std::shared_ptr<BookViewModel>& book,
                                           const std::shared_ptr<BookContentSearchResultsViewModel>& contentResults,
                                           const std::string& query)
{
  assertMainThread("ContainerCoordinator.showSearchPanel");
  if (!searchPanelViewController) {
    searchPanelViewController = instantiateControllerOrFail<SearchPanelViewController>(librarySearchStoryboard());
    searchPanelViewController->loadViewIfNeeded();
    searchPanelViewController->libraryCoordinator = libraryCoordinator_;
  }
  const auto panel = searchPanelViewController;
  if (auto main = mainViewController_.lock()) {
    panel->rotorHandlerDelegate = main->rotorHandler;
    panel->buildRotors();
  }
  panel->showResults({});
  panel->bookViewModel = book;
  panel->bindEvents();
  if (contentResults)
    panel->configure(query, contentResults);
  showInfoPanel(panel, [panel] { panel->focusPanel(); });
}

void ContainerCoordinator::resetViewPanel()
{
  assertMainThread("ContainerCoordinator.resetViewPanel");
  if (viewPanelViewController)
    if (auto view = viewPanelViewController->theView())
      view->hideSiblingTooltipsForSlideOver(false);
  takeDown(infoPanelView, infoPanelViewController);
  setDragAndDropEnabled(true);
}

void ContainerCoordinator::setDragAndDropEnabled(bool enabled)
{
  if (topViewController)
    if (auto view = topViewController->theView())
      view->setDragAndDropDisabled(!enabled);
}

std::shared_ptr<NSView> ContainerCoordinator::topView()
{
  return topViewController ? topViewController->theView() : nullptr;
}

void ContainerCoordinator::showUpdatingLibrary()
{
  assertMainThread("ContainerCoordinator.showUpdatingLibrary");
  if (topViewController)
    topViewController->showUpdatingOverlay(NSLocalizedString("Updating Library"),
                                           NSLocalizedString("this may take a moment..."));
}

void ContainerCoordinator::selectLibraryTab()
{
  assertMainThread("ContainerCoordinator.selectLibraryTab");
  if (auto library = libraryCoordinator_.lock())
    if (auto libraryViewModel = library->libraryViewModel.lock())
      libraryViewModel->selectedTab = Tab::myLibrary;
}

void ContainerCoordinator::updatePanelHolder()
{
  exploreViewController.reset();
  classesViewController.reset();
}

void ContainerCoordinator::placeLibrary(bool askwynEnabled, bool shopNowEnabled)
{
  this->askwynEnabled = askwynEnabled;
  this->shopNowEnabled = shopNowEnabled;
  placeLibraryInMainVC();
}

void ContainerCoordinator::updatePanels()
{
  exploreViewController.reset();
  classesViewController.reset();
  viewPanelViewController.reset();
  searchPanelViewController.reset();
  panelHolderViewController.reset();
  topViewController.reset();
}

void ContainerCoordinator::refreshFavorites()
{
  if (topViewController && topViewController->favoritesVC)
    topViewController->favoritesVC->selectPreviousBook();
}

void ContainerCoordinator::updateFavorites(const std::optional<IndexPath>& indexPath)
{
  if (topViewController && topViewController->favoritesVC)
    topViewController->favoritesVC->setSelectedIndexPath(indexPath);
}
