#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/DisposeBag.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookOptionsMenuCoordinator;
class BookViewModel;
class ContainerCoordinator;
class LoadingViewController;
class LibraryViewModel_V2;
class MainViewController;
class UserState;
class UserViewModel;
class WindowController;

// Runs the library window. An early form: it is made and started by the window
// manager with every value the library needs, shows the loading screen, and records
// the library flows it is asked for until the library coordinator is built.
class LibraryCoordinator : public Coordinator, public std::enable_shared_from_this<LibraryCoordinator> {
public:
  LibraryCoordinator(const std::shared_ptr<MainViewController>& mainViewController,
                     const std::shared_ptr<UserViewModel>& userViewModel,
                     const std::shared_ptr<WindowController>& windowController, std::string lexivaneVersion,
                     bool isDevServer, std::string appName, std::string sideLoadedBooksFolder, bool shopNowEnabled,
                     bool flashcardsEnabled, std::string urlScheme, std::string appBrand, bool tovarinStore,
                     bool showAccountEnabled, std::string brandColorTheme);

  // Shows the library's loading screen in the main window, follows the account's book
  // list and restores the main window's saved frame; on a later turn has the container
  // coordinator place the library pages.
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

  void closeInfoPanel(bool clearBook, bool focusOpener);
  // The first update with a list asks the window manager, 1.0 s later, to reopen the
  // last run's books; later updates do not.
  void onBookListUdate(const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books);
  bool restoredBooks = false;
  static constexpr double reopenDelay = 1.0;
  void postSideLoading(const std::vector<std::string>& newFiles, bool checkExisting);
  std::shared_ptr<BookViewModel> findBookViewModel(const std::string& bookId) const;
  void openBook(const std::shared_ptr<BookViewModel>& book, bool askBeforeDownloading);
  void refreshLibrary(const std::any& sender);
  Task<> showStore(bool fromLibrary);
  Task<> showSupportArticlesInBrowser();
  Task<> showEmailSupportInBrowser();
  Task<> showAccessibilityStatementInBrowser();
  void showMyAccount();
  void confirmSignOut();
  void searchLibrary(const std::string& text);
  void showAppKitLibrary();
  void showDeclarativeLibrary();
  // Both false before the container coordinator exists.
  bool isShowingAppKitLibrary() const;
  bool isShowingDeclarativeLibrary() const;
  void showFeedbackSurvey();

  std::shared_ptr<BookViewModel> bookInfoBookViewModel;
  std::shared_ptr<BookViewModel> selectedBookViewModel;
  void downloadOrOpenCurrentBook();
  void showCurrentBookDetails();
  void showCurrentBookAccessibilityClaims();
  void toggleCurrentBookFavorite();
  void checkCurrentBookForUpdate();
  void removeCurrentBookDownload();
  std::optional<std::string> downloadOrOpenMenuTitle() const;
  std::optional<std::string> favoritesMenuTitle() const;
  bool canShowBookDetails() const { return false; }
  bool canShowAccessibilityClaims() const { return false; }
  bool canCheckForBookUpdate() const { return false; }
  bool canRemoveDownload() const { return false; }

  // The flows asked for so far, by name, in order; a side-loading call with its files.
  const std::vector<std::string>& recordedCalls() const { return recordedCalls_; }

private:
  void record(std::string name) { recordedCalls_.push_back(std::move(name)); }
  void startContainer();
  void useLibraryPages(bool declarative);
  // Every update of the account's book list goes to onBookListUdate.
  void bindBookList();

  std::shared_ptr<LoadingViewController> loadingViewController_;
  std::vector<std::string> recordedCalls_;
  DisposeBag disposeBag_;
};
