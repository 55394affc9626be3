#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/ResourceKind.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Published.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class JQBookLocation;
class BookContentSearchResultsViewModel;
class BookOptionsMenuCoordinator;
class NSButton;
class BookViewModel;
class ContainerCoordinator;
class DownloadsViewController;
class NSStoryboard;
class URL;
class NSView;
class LoadingViewController;
class LibraryViewModel_V2;
class MainViewController;
class UserState;
class UserViewModel;
class WindowController;

// Runs the library window: made and started by the window manager with every value
// the library needs, it shows the loading screen, has the container coordinator place
// the library pages, follows the account's book lists, errors, updates and download
// events, and serves the library-level flows that screens, menus and readers ask for.
// Main thread only.
class LibraryCoordinator : public Coordinator, public std::enable_shared_from_this<LibraryCoordinator> {
public:
  using BookList = std::vector<std::shared_ptr<BookViewModel>>;

  LibraryCoordinator(const std::shared_ptr<MainViewController>& mainViewController,
                     const std::shared_ptr<UserViewModel>& userViewModel,
                     const std::shared_ptr<WindowController>& windowController, std::string lexivaneVersion,
                     bool isDevServer, std::string appName, std::string sideLoadedBooksFolder, bool shopNowEnabled,
                     bool flashcardsEnabled, std::string urlScheme, std::string appBrand, bool tovarinStore,
                     bool showAccountEnabled, std::string brandColorTheme);

  // Shows the library's loading screen in the main window, binds to the account and
  // its library model (which then loads the book list), and, once the features address
  // is known, has the container coordinator place the library pages and restores the
  // main window's saved frame.
  void start() override;
  void stop();

  std::weak_ptr<LibraryViewModel_V2> libraryViewModel;
  std::weak_ptr<WindowController> windowController;
  std::weak_ptr<MainViewController> mainViewController;
  std::weak_ptr<UserViewModel> userViewModel;

  const std::string lexivaneVersion;
  const bool isDevServer;
  const std::string appName;
  const std::string sideLoadedBooksFolder;
  const bool shopNowEnabled;
  const bool brandShopNowEnabled;
  const bool flashcardsEnabled;
  const std::string urlScheme;
  const std::string appBrand;
  const bool tovarinStore;
  const bool showAccountEnabled;
  std::string brandColorTheme = "ocean";
  bool askwynEnabled = false;
  const std::shared_ptr<UserState> userState;
  const std::shared_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator;
  // Made by start().
  std::shared_ptr<ContainerCoordinator> containerCoordinator;

  // The account's whole book list and its favourites as last received; none before
  // the first.
  BehaviorSubject<std::optional<BookList>> unfilteredBooklist{std::nullopt};
  BehaviorSubject<std::optional<BookList>> favoritesBooklist{std::nullopt};
  // Given the keyboard focus once a refreshed list arrives.
  std::shared_ptr<NSView> focusAfterLibraryRefresh;
  // Run once by the next book list, then cleared.
  std::function<void()> libraryUpdatecompletionMethod;

  NSStoryboard& libraryStoryboard();
  // Made on first use and kept for the coordinator's life, at the foot of the library.
  const std::shared_ptr<DownloadsViewController>& downloadsViewController();

  // The side panel: a book's information (details or accessibility-claims tab) or its
  // content matches; one rotor group is pushed while it shows. Closing can give the
  // focus back to the button that opened it, at once and again 1.0 s later.
  Published<bool> infoPanelShowing{false};
  std::shared_ptr<NSButton> panelLaunchButton;
  static constexpr double refocusDelay = 1.0;
  void toggleBookDetails(const std::shared_ptr<BookViewModel>& book, const std::shared_ptr<NSButton>& button,
                         bool showAccessibilityTab);
  void showBookDetails(const std::shared_ptr<BookViewModel>& book, const std::shared_ptr<NSButton>& button);
  void showContentMatch(const std::shared_ptr<BookViewModel>& book,
                        const std::shared_ptr<BookContentSearchResultsViewModel>& results, const std::string& text,
                        const std::shared_ptr<NSButton>& button);
  void closeInfoPanel(bool clearBook, bool focusOpener);
  // Asks first; "Remove" closes the book's readers and deletes its download.
  void removeFromDevice(const std::shared_ptr<BookViewModel>& book);
  // "OK", or the details copied to the pasteboard; Escape copies nothing.
  void showImportSummary(const std::string& message, const std::string& details);
  // Closes the side panel, shows the updating overlay and runs the library's update.
  void updateLibrary();
  // Keeps the list (an empty one for none). The first list asks the window manager,
  // 1.0 s later, to reopen the last run's books; a later one runs a waiting refresh
  // callback, or else tells about new books and gives the focus back.
  void onBookListUdate(const std::optional<BookList>& books);
  bool restoredBooks = false;
  // The last run's books reopen a second after the first list arrives, once the library
  // has had a moment to show itself: the second runs while the window paints and the
  // screens take the list in, not after. A library stopped meanwhile (sign-out, quit)
  // reopens nothing. Later calls do nothing.
  void reopenBooksOnce(const std::optional<BookList>& books);
  bool reopenScheduled = false;
  static constexpr double reopenDelay = 1.0;
  static constexpr double focusRetryDelay = 1.0;
  // Side-loaded files just copied into the folder: the ones the library knows stay, the
  // others are deleted; with checkExisting the folder's other epub files are checked too.
  // A single new book opens 1.0 s later; anything else ends in the import summary.
  void postSideLoading(const std::vector<std::string>& newFiles, bool checkExisting);
  static constexpr double openImportedBookDelay = 1.0;
  void openImportedBook(const std::vector<std::string>& newFiles);
  void removeSideloadedFile(const std::string& fileName, const URL& destFolder);
  void showSideLoadingSummary(const std::vector<std::string>& successfulImports,
                              const std::vector<std::string>& unsuccessfulImports,
                              const std::vector<std::string>& existingSuccessfulImports,
                              const std::vector<std::string>& existingUnsuccessfulImports);
  // Linear scans of the current list: by book identifier, and by the identifier in a
  // book's metadata (none without metadata).
  std::shared_ptr<BookViewModel> findBookViewModel(const std::string& bookId) const;
  std::shared_ptr<BookViewModel> findBookViewModelForBook(const std::shared_ptr<Book>& book) const;
  // A finished download: the "Book download completed" notification.
  void notifyDownloadCompleted(const std::shared_ptr<BookViewModel>& book);
  // Opening books. A book on the device opens in its reader window; one in the cloud
  // downloads, after a question when asked for; a running download is cancelled by a
  // card's primary action and left alone by the other entries.
  void openBookAtLocation(const std::shared_ptr<BookViewModel>& book, const std::optional<JQBookLocation>& location,
                          const std::optional<std::string>& searchQuery);
  void openOrDownloadBook(const std::shared_ptr<BookViewModel>& book);
  void openBook(const std::shared_ptr<BookViewModel>& book, bool askToDownload);
  void openDownloadedBook(const std::shared_ptr<BookViewModel>& book);
  bool hasBookInLibrary(const std::string& bookId) const;
  // Brings the library window forward on its My Library page.
  void returnToLibrary();
  // The view gets the focus back once the refreshed list arrives.
  void refreshLibrary(const std::shared_ptr<NSView>& focus);
  void refreshFavorites();
  // Takes a favourite off the favourites, refreshing the Favorites page first when it shows.
  void toggleFavorite(const std::shared_ptr<BookViewModel>& book);
  // The removal's question comes after the caller has returned.
  void removeDownload(const std::shared_ptr<BookViewModel>& book);
  // Asks on the next turn whether to download a linked book that is not on the device;
  // "Yes" also brings the library forward on its My Library page.
  Observable<bool> askToDownloadLinkedBook();
  // Asks the service for a newer version of a downloaded book and offers to replace the
  // copy; without showErrors only a newer version is shown.
  void checkForBookUpdate(const std::shared_ptr<BookViewModel>& book, bool showErrors);
  void handleUpdateAvailable(const std::shared_ptr<BookViewModel>& book,
                             const std::optional<std::vector<std::uint8_t>>& imageData);
  void offerUpdateRetry(const std::shared_ptr<BookViewModel>& book, bool showErrors);
  // The edition's web pages in the default browser, each at the address the locations
  // client gives, else at a built-in fallback. Callers hold the coordinator meanwhile.
  Task<> showStore(bool main);
  Task<> showHelpInBrowser();
  Task<> showSupportArticlesInBrowser();
  Task<> showEmailSupportInBrowser();
  Task<> showAccessibilityStatementInBrowser();
  // The account page: the locations client's address, else the built-in page through
  // the sign-on redirect.
  void showMyAccount();
  // Asks on the next turn; "Sign Out" signs the account out through the window manager.
  void confirmSignOut();
  void searchLibrary(const std::string& text);
  void showAppKitLibrary();
  void showDeclarativeLibrary();
  // Both false before the container coordinator exists.
  bool isShowingAppKitLibrary() const;
  bool isShowingDeclarativeLibrary() const;
  void showFeedbackSurvey();
  // The book the library's menu commands act on; the Favorites page keeps the index path.
  void selectBook(const std::shared_ptr<BookViewModel>& book, const std::optional<IndexPath>& indexPath);
  // The library window's top view, where files dropped on a cover go; none before the
  // pages are placed.
  std::shared_ptr<NSView> containerTopView() const;
  // The reader's Book menu, for the reader's book; none gives false (or no title).
  static bool hasResourceKindForBook(const std::shared_ptr<BookViewModel>& book, ResourceKind kind);
  static bool canShowBookDetailsForBook(const std::shared_ptr<BookViewModel>& book);
  static bool canShowAccessibilityClaimsForBook(const std::shared_ptr<BookViewModel>& book);
  static std::optional<std::string> favoritesMenuTitleForBook(const std::shared_ptr<BookViewModel>& book);
  static bool canCheckForBookUpdateForBook(const std::shared_ptr<BookViewModel>& book);
  static bool isBookDownloadedForMenu(const std::shared_ptr<BookViewModel>& book);
  // The book's address on the pasteboard, confirmed by a notification.
  void copyBookURL(const std::shared_ptr<BookViewModel>& book);
  // True when offline; with showErrors the user is told on the next turn.
  bool isOfflineForUpdateCheck(bool showErrors) const;

  std::shared_ptr<BookViewModel> bookInfoBookViewModel;
  std::shared_ptr<BookViewModel> selectedBookViewModel;
  // The book the menus act on: the information panel's, else the selected one.
  std::shared_ptr<BookViewModel> currentBook() const;
  bool currentBookHasResourceKind(ResourceKind kind) const;
  void downloadOrOpenCurrentBook();
  void showCurrentBookDetails();
  void showCurrentBookAccessibilityClaims();
  void toggleCurrentBookFavorite();
  void checkCurrentBookForUpdate();
  void removeCurrentBookDownload();
  std::optional<std::string> downloadOrOpenMenuTitle() const;
  std::optional<std::string> favoritesMenuTitle() const;
  bool canShowBookDetails() const;
  bool canShowAccessibilityClaims() const;
  bool canCheckForBookUpdate() const;
  bool canRemoveDownload() const;

  // The flows asked for so far, by name, in order; a side-loading call with its files.
  const std::vector<std::string>& recordedCalls() const { return recordedCalls_; }

private:
  void record(std::string name) { recordedCalls_.push_back(std::move(name)); }
  void startContainer(const std::string& faqURL);
  // The library model's and the account's outputs; the model is made active last.
  void bindViewModels();
  // An update's start and end, and the library's errors shown during it.
  void bindUpdates(LibraryViewModel_V2& library);
  // What each book of a list reports to its owner about its downloads.
  void bindBookCallbacks(const BookList& books);
  void askToDownloadWithCellularData(const std::shared_ptr<BookViewModel>& book);
  void showDownloadFailure(const std::shared_ptr<BookViewModel>& book);
  void updateStarted();
  void updateEnded();
  void showLibraryError(const std::string& title, const std::string& description);
  // The three download notifications of book view models.
  void bindNotificationCenter();
  void placeDownloadsStrip();
  void confirmAndDownloadBook(bool askToDownload, const std::shared_ptr<BookViewModel>& book);
  void focusPanelLaunchButton();
  // The book the library service made of a side-loaded file; none without a library.
  std::shared_ptr<Book> sideLoadedBook(const std::string& fileName) const;
  void refocusPanelLaunchButton();
  void closeReadersOfRemovedBook(const std::shared_ptr<Book>& book);
  void downloadWasRequested(const std::shared_ptr<Book>& book);
  void downloadWasCanceled(const std::shared_ptr<Book>& book);
  void notifyNewBooks(const std::optional<BookList>& previous);
  void restoreFocusAfterRefresh();
  void useLibraryPages(bool declarative);
  // Each changed book list goes to onBookListUdate, each changed favourites list to
  // favoritesBooklist.
  void bindBookList();
  // A book the library model asks to open opens 1.2 s later in its reader.
  void bindOpenRequests();
  static Task<> runUpdateCheck(std::weak_ptr<LibraryCoordinator> weakSelf, std::shared_ptr<BookViewModel> book,
                               bool showErrors);
  static Task<> offerNewerVersion(std::weak_ptr<LibraryCoordinator> weakSelf, std::shared_ptr<BookViewModel> book);

  DEPENDENCY(NotificationCenterClient, notificationCenter_);
  DEPENDENCY(LocationsClient, locations_);
  DEPENDENCY(UserServiceClient, userService_);
  DEPENDENCY(NetworkMonitorClient, networkMonitor_);
  std::shared_ptr<NSStoryboard> libraryStoryboard_;
  std::shared_ptr<DownloadsViewController> downloadsViewController_;
  std::shared_ptr<LoadingViewController> loadingViewController_;
  Cancellables subscriptions_;
  // An error sheet was shown, or the refresh failed, during the update that runs.
  bool errorShown_ = false;
  // The update that runs was started by updateLibrary.
  bool updateAskedFor_ = false;
  // How many times the side panel was opened; a refocus due after a close checks it.
  std::uint64_t panelOpenings_ = 0;
  std::vector<std::string> recordedCalls_;
  DisposeBag disposeBag_;
};
