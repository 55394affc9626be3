#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/LoadingViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"

namespace {
// The features section of the maker's support site: the library pages' help address
// until the locations client gives the edition's own.
constexpr const char* featuresSupportAddress = "https://support.libravo.com/hc/en-us/sections/features";
} // namespace

LibraryCoordinator::LibraryCoordinator(const std::shared_ptr<MainViewController>& mainViewController,
                                       const std::shared_ptr<UserViewModel>& userViewModel,
                                       const std::shared_ptr<WindowController>& windowController,
                                       std::string lexivaneVersion, bool isDevServer, std::string appName,
                                       std::string sideLoadedBooksFolder, bool shopNowEnabled, bool flashcardsEnabled,
                                       std::string urlScheme, std::string appBrand, bool tovarinStore,
                                       bool showAccountEnabled, std::string brandColorTheme)
    : windowController(windowController), mainViewController(mainViewController), userViewModel(userViewModel),
      lexivaneVersion(std::move(lexivaneVersion)), isDevServer(isDevServer), appName(std::move(appName)),
      sideLoadedBooksFolder(std::move(sideLoadedBooksFolder)), shopNowEnabled(shopNowEnabled),
      brandShopNowEnabled(shopNowEnabled), flashcardsEnabled(flashcardsEnabled), urlScheme(std::move(urlScheme)),
      appBrand(std::move(appBrand)), tovarinStore(tovarinStore), showAccountEnabled(showAccountEnabled),
      brandColorTheme(std::move(brandColorTheme)), userState(std::make_shared<UserState>()),
      bookOptionsMenuCoordinator(std::make_shared<BookOptionsMenuCoordinator>())
{
  if (userViewModel)
    libraryViewModel = userViewModel->libraryViewModel_V2();
}

void LibraryCoordinator::start()
{
  assertMainThread();
  record("start");
  if (const auto manager = windowController.lock()) {
    const auto library = std::make_shared<NSStoryboard>("Library");
    loadingViewController_ = instantiateControllerOrFail<LoadingViewController>(*library);
    manager->setMainContent(loadingViewController_);
  }
  bindBookList();
  spawn(
      [](std::weak_ptr<LibraryCoordinator> weakSelf) -> Task<> {
        if (auto self = weakSelf.lock()) {
          self->startContainer();
          // The saved frame comes back once the library's pages are in place.
          if (const auto manager = self->windowController.lock())
            manager->restoreWindowSizeOnce();
        }
        co_return;
      },
      weak_from_this());
}

void LibraryCoordinator::startContainer()
{
  auto main = mainViewController.lock();
  if (!main)
    return;
  containerCoordinator = std::make_shared<ContainerCoordinator>(
      main, shared_from_this(), windowController.lock(), libraryViewModel.lock(), shopNowEnabled, flashcardsEnabled,
      urlScheme, appName, appBrand, userState, askwynEnabled, bookOptionsMenuCoordinator, featuresSupportAddress,
      showAccountEnabled);
  containerCoordinator->start();
}

void LibraryCoordinator::bindBookList()
{
  const auto library = libraryViewModel.lock();
  if (!library)
    return;
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  library->_booksInLicense
      .subscribe([weakSelf](const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books) {
        if (auto coordinator = weakSelf.lock())
          coordinator->onBookListUdate(books);
      })
      .disposed(disposeBag_);
}

void LibraryCoordinator::stop()
{
  assertMainThread();
  record("stop");
  if (containerCoordinator) {
    containerCoordinator->updatePanels();
    containerCoordinator->updateFavorites(std::nullopt);
  }
}

void LibraryCoordinator::closeInfoPanel(bool, bool) { record("closeInfoPanel"); }
void LibraryCoordinator::onBookListUdate(const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books)
{
  record("onBookListUdate");
  if (!books || restoredBooks)
    return;
  restoredBooks = true;
  // The last run's books reopen once the library has had a moment to show itself; a
  // library stopped meanwhile (sign-out, quit) reopens nothing.
  DispatchQueue::main().asyncAfter(
      reopenDelay, [weakSelf = weak_from_this(), weakManager = windowController, books = *books] {
        const auto coordinator = weakSelf.lock();
        const auto manager = weakManager.lock();
        if (coordinator && manager && manager->libraryCoordinator == coordinator)
          manager->reopenBooks(books);
      });
}
void LibraryCoordinator::postSideLoading(const std::vector<std::string>& newFiles, bool)
{
  std::string call = "postSideLoading";
  for (const auto& name : newFiles)
    call += " " + name;
  record(call);
}

std::shared_ptr<BookViewModel> LibraryCoordinator::findBookViewModel(const std::string& bookId) const
{
  const auto library = libraryViewModel.lock();
  if (!library || !library->_booksInLicense.value())
    return nullptr;
  for (const auto& book : *library->_booksInLicense.value())
    if (book && book->bookid() == bookId)
      return book;
  return nullptr;
}

void LibraryCoordinator::openBook(const std::shared_ptr<BookViewModel>& book, bool)
{
  record("openBook " + (book ? book->bookid() : std::string()));
}
void LibraryCoordinator::refreshLibrary(const std::any&) { record("refreshLibrary"); }
Task<> LibraryCoordinator::showStore(bool)
{
  record("showStore");
  co_return;
}
Task<> LibraryCoordinator::showSupportArticlesInBrowser()
{
  record("showSupportArticlesInBrowser");
  co_return;
}
Task<> LibraryCoordinator::showEmailSupportInBrowser()
{
  record("showEmailSupportInBrowser");
  co_return;
}
Task<> LibraryCoordinator::showAccessibilityStatementInBrowser()
{
  record("showAccessibilityStatementInBrowser");
  co_return;
}
void LibraryCoordinator::showMyAccount() { record("showMyAccount"); }
void LibraryCoordinator::confirmSignOut() { record("confirmSignOut"); }
void LibraryCoordinator::searchLibrary(const std::string&) { record("searchLibrary"); }
void LibraryCoordinator::showAppKitLibrary() { useLibraryPages(false); }
void LibraryCoordinator::showDeclarativeLibrary() { useLibraryPages(true); }

void LibraryCoordinator::useLibraryPages(bool declarative)
{
  record(declarative ? "showDeclarativeLibrary" : "showAppKitLibrary");
  if (!containerCoordinator)
    return;
  containerCoordinator->useDeclarativeLibrary = declarative;
  containerCoordinator->placeLibraryInMainVC();
}

bool LibraryCoordinator::isShowingAppKitLibrary() const
{
  return containerCoordinator && !containerCoordinator->useDeclarativeLibrary;
}

bool LibraryCoordinator::isShowingDeclarativeLibrary() const
{
  return containerCoordinator && containerCoordinator->useDeclarativeLibrary;
}
void LibraryCoordinator::showFeedbackSurvey() { record("showFeedbackSurvey"); }

void LibraryCoordinator::downloadOrOpenCurrentBook() { record("downloadOrOpenCurrentBook"); }
void LibraryCoordinator::showCurrentBookDetails() { record("showCurrentBookDetails"); }
void LibraryCoordinator::showCurrentBookAccessibilityClaims() { record("showCurrentBookAccessibilityClaims"); }
void LibraryCoordinator::toggleCurrentBookFavorite() { record("toggleCurrentBookFavorite"); }
void LibraryCoordinator::checkCurrentBookForUpdate() { record("checkCurrentBookForUpdate"); }
void LibraryCoordinator::removeCurrentBookDownload() { record("removeCurrentBookDownload"); }
std::optional<std::string> LibraryCoordinator::downloadOrOpenMenuTitle() const { return std::nullopt; }
std::optional<std::string> LibraryCoordinator::favoritesMenuTitle() const { return std::nullopt; }
