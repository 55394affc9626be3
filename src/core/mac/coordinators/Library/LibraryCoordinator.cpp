#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/ShowNotification.h"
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
  assertMainThread();
  record("start");
  if (const auto manager = windowController.lock()) {
    const auto library = std::make_shared<NSStoryboard>("Library");
    loadingViewController_ = instantiateControllerOrFail<LoadingViewController>(*library);
    manager->setMainContent(loadingViewController_);
  }
  bindBookList();
  bindOpenRequests();
  bindNotificationCenter();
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

void LibraryCoordinator::bindOpenRequests()
{
  const auto library = libraryViewModel.lock();
  if (!library)
    return;
  library->onOpenBook = [manager = windowController](const std::shared_ptr<BookViewModel>& book,
                                                     const std::shared_ptr<JQLink>& link) {
    DispatchQueue::main().asyncAfter(1.2, [manager, book, link] {
      if (const auto windows = manager.lock())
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

// The list held at bind time is not delivered; later ones are, on a later turn, unless
// they hold the same books as the one before.
void LibraryCoordinator::bindBookList()
{
  const auto library = libraryViewModel.lock();
  if (!library)
    return;
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  library->_booksInLicense.skip(1)
      .distinctUntilChanged(sameBooks)
      .subscribe([weakSelf](const std::optional<BookList>& books) {
        DispatchQueue::main().async([weakSelf, books] {
          if (auto coordinator = weakSelf.lock())
            coordinator->onBookListUdate(books);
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

void LibraryCoordinator::bindNotificationCenter()
{
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  // Only a book is acted on; any other object is ignored.
  auto onBook = [weakSelf](void (LibraryCoordinator::*handler)(const std::shared_ptr<Book>&)) {
    return [weakSelf, handler](const Notification& notification) {
      const auto* book = std::any_cast<std::shared_ptr<Book>>(&notification.object);
      const auto coordinator = weakSelf.lock();
      if (coordinator && book && *book)
        ((*coordinator).*handler)(*book);
    };
  };
  const auto& center = notificationCenter_();
  subscriptions_.push_back(center.publisher(BookViewModel::bookRemovedFromDeviceNotification)
                               .sink(onBook(&LibraryCoordinator::closeReadersOfRemovedBook)));
  subscriptions_.push_back(center.publisher(BookViewModel::bookDownloadCanceledNotification)
                               .sink(onBook(&LibraryCoordinator::downloadWasCanceled)));
  subscriptions_.push_back(center.publisher(BookViewModel::bookDownloadWasRequestedNotification)
                               .sink(onBook(&LibraryCoordinator::downloadWasRequested)));
}

void LibraryCoordinator::closeReadersOfRemovedBook(const std::shared_ptr<Book>& book)
{
  if (const auto manager = windowController.lock())
    manager->close(book);
}

void LibraryCoordinator::downloadWasRequested(const std::shared_ptr<Book>& book)
{
  logDebug("BookDownloadWasRequested " + book->id());
  const auto bookViewModel = findBookViewModelForBook(book);
  if (!bookViewModel)
    return;
  announce(String::format(NSLocalizedString("Downloading, %@"), book->metadata()->getTitle()));
  userState->setBookOpened(bookViewModel->bookid(), false);
  downloadsViewController()->downloadRequested(bookViewModel);
}

void LibraryCoordinator::downloadWasCanceled(const std::shared_ptr<Book>& book)
{
  downloadsViewController()->downloadCanceled(book);
  announce(String::format(NSLocalizedString("Canceled Download of Book %@"), book->title()));
}

void LibraryCoordinator::notifyDownloadCompleted(const std::shared_ptr<BookViewModel>& book)
{
  if (!book)
    return;
  spawn(
      [](std::shared_ptr<BookViewModel> book) -> Task<> {
        showNotification(MyNotificationCategories::openBook, NSLocalizedString("Book download completed"),
                         String::format(NSLocalizedString("“%@” was successfully downloaded."), book->getTitle()),
                         book);
        co_return;
      },
      book);
}

void LibraryCoordinator::stop()
{
  assertMainThread();
  record("stop");
  if (containerCoordinator) {
    containerCoordinator->updatePanels();
    containerCoordinator->updateFavorites(std::nullopt);
  }
  focusAfterLibraryRefresh.reset();
  libraryUpdatecompletionMethod = nullptr;
  subscriptions_.clear();
  disposeBag_ = DisposeBag();
}

void LibraryCoordinator::onBookListUdate(const std::optional<BookList>& books)
{
  record("onBookListUdate");
  const auto previous = unfilteredBooklist.value();
  unfilteredBooklist.onNext(books.value_or(BookList{}));
  logDebug("books in license updated - count: " + std::to_string(unfilteredBooklist.value()->size()));
  const auto completion = std::exchange(libraryUpdatecompletionMethod, nullptr);
  if (completion)
    completion();
  if (!restoredBooks) {
    restoredBooks = true;
    // The last run's books reopen once the library has had a moment to show itself; a
    // library stopped meanwhile (sign-out, quit) reopens nothing.
    DispatchQueue::main().asyncAfter(reopenDelay, [weakSelf = weak_from_this(), weakManager = windowController,
                                                   books = *unfilteredBooklist.value()] {
      const auto coordinator = weakSelf.lock();
      const auto manager = weakManager.lock();
      if (coordinator && manager && manager->libraryCoordinator == coordinator)
        manager->reopenBooks(books);
    });
    return;
  }
  if (completion)
    return;
  notifyNewBooks(previous);
  restoreFocusAfterRefresh();
}

void LibraryCoordinator::notifyNewBooks(const std::optional<BookList>& previous)
{
  const auto& current = unfilteredBooklist.value();
  if (!previous || !current || current->empty())
    return;
  std::unordered_set<std::string> known;
  for (const auto& book : *previous)
    known.insert(book->bookid());
  BookList added;
  for (const auto& book : *current)
    if (!known.contains(book->bookid()))
      added.push_back(book);
  if (added.size() == 1) {
    spawn(
        [](std::shared_ptr<BookViewModel> book) -> Task<> {
          const auto category = book->book()->isDownloaded() ? MyNotificationCategories::openBook
                                                              : MyNotificationCategories::downloadBook;
          showNotification(category, NSLocalizedString("New Book Available"),
                           String::format(NSLocalizedString("“%@” added to My Library."), book->getTitle()),
                           book);
          co_return;
        },
        added.front());
  } else if (added.size() > 1) {
    returnToLibrary();
  }
}

void LibraryCoordinator::restoreFocusAfterRefresh()
{
  const auto view = std::exchange(focusAfterLibraryRefresh, nullptr);
  if (!view)
    return;
  auto focus = [](const std::shared_ptr<NSView>& target) {
    if (const auto window = target->window())
      window->makeFirstResponder(target);
  };
  focus(view);
  // Once more when the refreshed pages have settled.
  DispatchQueue::main().asyncAfter(focusRetryDelay, [view, focus] { focus(view); });
}


void LibraryCoordinator::refreshLibrary(const std::any&) { record("refreshLibrary"); }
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

void LibraryCoordinator::downloadOrOpenCurrentBook() { record("downloadOrOpenCurrentBook"); }
void LibraryCoordinator::showCurrentBookDetails() { record("showCurrentBookDetails"); }
void LibraryCoordinator::showCurrentBookAccessibilityClaims() { record("showCurrentBookAccessibilityClaims"); }
void LibraryCoordinator::toggleCurrentBookFavorite() { record("toggleCurrentBookFavorite"); }
void LibraryCoordinator::checkCurrentBookForUpdate() { record("checkCurrentBookForUpdate"); }
void LibraryCoordinator::removeCurrentBookDownload() { record("removeCurrentBookDownload"); }
std::optional<std::string> LibraryCoordinator::downloadOrOpenMenuTitle() const { return std::nullopt; }
std::optional<std::string> LibraryCoordinator::favoritesMenuTitle() const { return std::nullopt; }
