#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/ShowNotification.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"
#include "core/mac/controllers/LoadingViewController.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Skip.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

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
  assertMainThread("LibraryCoordinator.start");
  record("start");
  if (const auto model = libraryViewModel.lock())
    bookOptionsMenuCoordinator->configure(model, shared_from_this());
  const auto main = mainViewController.lock();
  if (!main)
    return;
  subscriptions_.clear();
  main->libraryCoordinator = weak_from_this();
  loadingViewController_ = instantiateControllerOrFail<LoadingViewController>(libraryStoryboard());
  loadingViewController_->loadViewIfNeeded();
  DispatchQueue::main().async([weakMain = mainViewController, loading = loadingViewController_] {
    if (const auto main = weakMain.lock())
      main->currentViewController =
          embedChildViewController(loading, main, main->view(), main->currentViewController.lock());
  });
  bindViewModels();
  bindNotificationCenter();
  spawn(
      [](std::weak_ptr<LibraryCoordinator> weakSelf, LocationsClient::Endpoint featuresAddress) -> Task<> {
        auto asking = featuresAddress();
        const auto address = co_await std::move(asking);
        const auto self = weakSelf.lock();
        if (!self)
          co_return;
        self->startContainer(address.value_or(featuresSupportAddress));
        // The saved frame comes back once the library's pages are in place.
        if (const auto manager = self->windowController.lock())
          manager->restoreWindowSizeOnce();
      },
      weak_from_this(), locations_().getLibravoFeaturesSupportUrl);
}

void LibraryCoordinator::startContainer(const std::string& faqURL)
{
  auto main = mainViewController.lock();
  if (!main)
    return;
  containerCoordinator = std::make_shared<ContainerCoordinator>(
      main, shared_from_this(), windowController.lock(), libraryViewModel.lock(), shopNowEnabled, flashcardsEnabled,
      urlScheme, appName, appBrand, userState, askwynEnabled, bookOptionsMenuCoordinator, faqURL, showAccountEnabled);
  containerCoordinator->start();
}

void LibraryCoordinator::bindViewModels()
{
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  if (const auto user = userViewModel.lock())
    subscriptions_.push_back(user->askwynIsEnabled.publisher().sink([weakSelf](bool enabled) {
      const auto self = weakSelf.lock();
      if (!self)
        return;
      self->askwynEnabled = enabled;
      // The flag is told again unchanged now and then; placing the library again then would
      // only close the info panel and rebuild the sidebar under the person's hands.
      const auto& container = self->containerCoordinator;
      if (container && (container->askwynEnabled != enabled || container->shopNowEnabled != self->shopNowEnabled))
        container->placeLibrary(enabled, self->shopNowEnabled);
    }));
  const auto library = libraryViewModel.lock();
  if (!library)
    return;
  subscriptions_.push_back(
      library->_favoritesNotifications.sink([](const LibraryViewModel_V2::FavoritesNotification& message) {
        spawn(
            [](LibraryViewModel_V2::FavoritesNotification message) -> Task<> {
              showNotification(message.category, message.title, std::nullopt, message.bookViewModel);
              co_return;
            },
            message);
      }));
  Observable<std::string>(library->_libraryTerms)
      .asDriver(std::string())
      .subscribe([weakSelf](const std::string& terms) {
        if (const auto self = weakSelf.lock())
          self->searchLibrary(terms);
      })
      .disposed(disposeBag_);
  bindBookList();
  library->bookDownloaded()
      .subscribe([weakSelf](const std::shared_ptr<BookViewModel>& book) {
        if (const auto self = weakSelf.lock())
          self->notifyDownloadCompleted(book);
      })
      .disposed(disposeBag_);
  // Every list, the first and repeated ones too: a side-loaded book is a new object
  // at each rebuild.
  for (const auto* books : {&library->_booksInLicense, &library->_favoriteBooksInLicense})
    books->subscribe([weakSelf](const std::optional<BookList>& list) {
          if (const auto self = weakSelf.lock(); self && list)
            self->bindBookCallbacks(*list);
        })
        .disposed(disposeBag_);
  bindOpenRequests();
  bindUpdates(*library);
  library->bindLinkHandling([weakSelf] {
    const auto self = weakSelf.lock();
    return self ? self->askToDownloadLinkedBook() : Observable<bool>::just(false);
  });
  library->setActive(true);
}

void LibraryCoordinator::bindOpenRequests()
{
  const auto library = libraryViewModel.lock();
  if (!library)
    return;
  library->onOpenBook = [weakSelf = weak_from_this()](const std::shared_ptr<BookViewModel>& book,
                                                      const std::shared_ptr<JQLink>& link) {
    logDebug("onOpenBook - internalOpenBook in 1.2 s");
    if (book && book->book())
      book->book()->prepareForReading();
    DispatchQueue::main().asyncAfter(1.2, [weakSelf, book, link] {
      // A stopped library has let go of its window manager.
      const auto self = weakSelf.lock();
      if (const auto windows = self ? self->windowController.lock() : nullptr)
        windows->internalOpenBook(book, link, std::nullopt, std::nullopt, std::nullopt, false);
    });
  };
}

namespace {

// Two lists are the same when they hold the same books, by id, in the same order.
bool sameBooks(const std::optional<LibraryCoordinator::BookList>& a, const std::optional<LibraryCoordinator::BookList>& b)
{
  if (!a || !b)
    return !a && !b;
  return std::ranges::equal(*a, *b, [](const auto& x, const auto& y) { return x->bookid() == y->bookid(); });
}

} // namespace

// The lists held at bind time are not delivered; later ones are, on a later turn,
// unless they hold the same books as the one before.
void LibraryCoordinator::bindBookList()
{
  const auto library = libraryViewModel.lock();
  if (!library)
    return;
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  library->_booksInLicense.skip(1)
      .distinctUntilChanged(sameBooks)
      .subscribe([weakSelf](const std::optional<BookList>& books) {
        // The reopening's second counts from here: a paint of the window may come before
        // the turn that takes the list in.
        if (const auto coordinator = weakSelf.lock())
          coordinator->reopenBooksOnce(books);
        DispatchQueue::main().async([weakSelf, books] {
          if (auto coordinator = weakSelf.lock())
            coordinator->onBookListUdate(books);
        });
      })
      .disposed(disposeBag_);
  library->_favoriteBooksInLicense.skip(1)
      .distinctUntilChanged(sameBooks)
      .subscribe([weakSelf](const std::optional<BookList>& books) {
        DispatchQueue::main().async([weakSelf, books] {
          if (auto coordinator = weakSelf.lock())
            coordinator->favoritesBooklist.onNext(books);
        });
      })
      .disposed(disposeBag_);
}

NSStoryboard& LibraryCoordinator::libraryStoryboard()
{
  if (!libraryStoryboard_)
    libraryStoryboard_ = std::make_shared<NSStoryboard>("Library");
  return *libraryStoryboard_;
}

const std::shared_ptr<DownloadsViewController>& LibraryCoordinator::downloadsViewController()
{
  if (!downloadsViewController_) {
    downloadsViewController_ = instantiateControllerOrFail<DownloadsViewController>(libraryStoryboard());
    downloadsViewController_->loadViewIfNeeded();
    downloadsViewController_->configure(shared_from_this());
    placeDownloadsStrip();
  }
  return downloadsViewController_;
}

// The strip stands over the library's lower right corner, above the pages.
void LibraryCoordinator::placeDownloadsStrip()
{
  const auto main = mainViewController.lock();
  if (!main || !main->isViewLoaded())
    return;
  const auto strip = downloadsViewController_->view();
  const NSRect bounds = main->view()->bounds();
  const NSSize size = strip->frame().size;
  strip->setFrameOrigin({bounds.maxX() - size.width - 16, bounds.minY() + 16});
  strip->setAutoresizingMask({NSAutoresizingMaskOptions::minXMargin | NSAutoresizingMaskOptions::maxYMargin});
  main->view()->addSubview(strip);
}

void LibraryCoordinator::stop()
{
  assertMainThread("LibraryCoordinator.stop");
  record("stop");
  if (containerCoordinator)
    containerCoordinator->updatePanels();
  if (const auto main = mainViewController.lock())
    main->showCurrentViewController();
  mainViewController.reset();
  windowController.reset();
  userViewModel.reset();
  loadingViewController_.reset();
  selectedBookViewModel.reset();
  if (containerCoordinator)
    containerCoordinator->updateFavorites(std::nullopt);
  bookInfoBookViewModel.reset();
  focusAfterLibraryRefresh.reset();
  libraryUpdatecompletionMethod = nullptr;
  panelLaunchButton.reset();
  subscriptions_.clear();
  disposeBag_ = DisposeBag();
}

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
