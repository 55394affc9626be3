#pragma once

#include "platform/appkit/app/NSOpenPanel.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/URL.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Published.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppConfiguration;
class AppCoordinator;
class AuthCoordinator;
class Book;
class BookViewController;
class BookViewModel;
class BookHistory;
class Coordinator;
class DispatchSourceMemoryPressure;
class FigureViewModel;
class FileLogger;
class FlashcardDeckViewModel;
class JQBookLocation;
class JQLink;
class LaunchViewController;
class LibraryCoordinator;
class LibraryViewModel_V2;
class MainViewController;
class MyWindow;
class NSImage;
class NSMenu;
class NSMenuItem;
class NSStoryboard;
class NSViewController;
class ReaderViewModel;
class Session;
class StorageEntity;
class UserViewModel;
struct AnonymousUserStorageEntityClient;
template <class Client>
class Dependency;
enum class TrailingPanelType : int;

// The one window manager: owns the main window and every reader, figure and review
// window and tab, opens books, files and links, answers the main menu and quits.
// Other code reaches it as the controller of the application's first window. Every
// operation runs on the main thread.
class WindowController : public NSWindowController, public NSWindowDelegate, public NSOpenSavePanelDelegate {
public:
  static constexpr const char* bookRecentHistoryEntityName = "BookRecentHistoryEntity";
  static constexpr const char* bookOpenHistoryEntityName = "BookOpenHistoryEntity";
  static constexpr const char* confirmOnQuitEntityName = "ConfirmOnQuit";
  static constexpr const char* openBooksInNewWindowEntityName = "OpenBooksInNewWindow";
  static constexpr const char* openFigureViewersInNewWindowEntityName = "OpenFigureViewersInNewWindow";
  // The tabbing identifier of every document window.
  static constexpr const char* documentTabbingIdentifier = "MyDocumentWindow";

  explicit WindowController(const NSCoder& coder);
  explicit WindowController(std::shared_ptr<NSWindow> window);
  ~WindowController() override;
  void didMake() override;

  // The window manager behind the application's first window, if that is one.
  static std::shared_ptr<WindowController> shared();

  // The main window: a MyWindow around the MainViewController.
  void loadWindow() override;
  void windowDidLoad() override;
  // Created on first use and kept for the life of the process.
  std::shared_ptr<AppCoordinator> appCoordinator();
  // True when the previous run ended without a clean sign-out or termination.
  bool didCrashLastSession() const { return didCrashLastSession_; }

  void initLogger();
  void startMemoryPressureMonitoring();
  // The stored preference, or the default when the device user has none stored.
  bool readPreference(const std::string& key, bool defaultValue);
  void toggleConfirmOnQuitSetting();
  void toggleOpenBooksInNewWindowSetting();
  void toggleOpenFigureViewersInNewWindowSetting();
  void showAboutWindow();
  void checkForSoftwareUpdate(const std::any& sender);
  bool isAutomaticallyCheckingForUpdates() const;
  bool isAutomaticallyDownloadingUpdates() const;
  void clearRecentHistory();
  // Leaves only the submenu's fixed last three items.
  void clearRecentMenuItems();
  bool hasRecentBooks() const;
  void notifySessionDidBecomeFrontmost();
  void notifySessionWillResignFrontmost();

  // Main window content
  void showLaunchScreen(const std::shared_ptr<NSImage>& image, const std::string& title);
  void showSignIn(const std::shared_ptr<Session>& session, const std::shared_ptr<AppConfiguration>& appConfig,
                  const std::shared_ptr<UserViewModel>& userViewModel);
  void startLibrary(const std::shared_ptr<Session>& session, const std::shared_ptr<UserViewModel>& userViewModel,
                    const std::shared_ptr<AppConfiguration>& appConfig);
  void createWindowForLibrary();
  void setMainContent(const std::shared_ptr<NSViewController>& viewController);
  void showLibraryWindow();
  void bringMainWindowToFront();
  // The title, with " - Development Server" on the development server.
  void setLibraryWindowTitle(const std::string& title);
  void showFavorites();
  // userInitiated: the user chose Sign Out in the library; false: the account was
  // found signed out.
  void onSignOut(bool userInitiated);

  // Closing
  void myWindowClose(const std::shared_ptr<NSWindow>& window);
  void myMakeKeyAndOrderFront(const std::shared_ptr<NSWindow>& window);
  void closeAllButLibrary();
  // Closes a window by what it shows; the library window is closed only by quitting.
  void closeWindowContent(const std::shared_ptr<NSWindow>& window);
  void closeWindowAndTabs(const std::shared_ptr<NSWindow>& window);
  // The red close button's rule: the library window's group quits, any other group
  // closes.
  void closeWindowGroup(const std::shared_ptr<MyWindow>& window);
  bool windowShouldClose(NSWindow& window) override;

  // Quitting
  // Quits, asking first when told to; true when quitting.
  bool handleApplicationClose(bool askFirst);
  // Asks the quit question; quits nothing.
  bool confirmQuit();
  // Ends the session and terminates the application.
  void closeDown();
  // The name other subsystems use for closeDown().
  void terminateSession() { closeDown(); }
  static void stopLibraryCoordinator();
  void applicationWillTerminate();
  static void toggleConfirmOnQuitViaWindowController(const std::any& sender);

  // Reader, figure and review windows and tabs; closing them and the window events;
  // reopening the last run's books; the saved frame of the main window.
  // Opens a downloaded book in its one reader window, creating it when there is none.
  void internalOpenBook(const std::shared_ptr<BookViewModel>& bookViewModel, const std::shared_ptr<JQLink>& link,
                        const std::optional<JQBookLocation>& location, const std::optional<std::string>& searchQuery,
                        std::optional<TrailingPanelType> panelType, bool delayedOpen);
  void findOrCreateBookWindow(const std::shared_ptr<BookViewModel>& bookViewModel, const std::shared_ptr<JQLink>& link,
                              const std::optional<JQBookLocation>& location,
                              const std::optional<std::string>& searchQuery, std::optional<TrailingPanelType> panelType,
                              bool selectWindowOnOpen, bool delayedOpen);
  std::shared_ptr<NSWindowController> newReaderWindow(const std::shared_ptr<BookViewModel>& bookViewModel);
  std::shared_ptr<NSWindowController> newFlashcardsWindow(const std::shared_ptr<BookViewModel>& bookViewModel);
  // `window` is the main window, whose group the new window joins unless books open
  // in windows of their own.
  void setNewWindowConfig(const std::shared_ptr<NSWindow>& window, NSWindowController& windowController,
                          const std::string& tabGroup, const std::string& title);
  void openFlashcardReview(const std::shared_ptr<BookViewModel>& bookViewModel,
                           const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel);
  void createWindowForFlashcards(const std::shared_ptr<BookViewModel>& bookViewModel,
                                 const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel);
  // Every call opens a further viewer.
  void openFigureViewer(const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                        const std::shared_ptr<FigureViewModel>& anotherFigureViewModel,
                        const std::shared_ptr<Book>& book, const std::optional<JQBookLocation>& imageLocation,
                        const std::optional<std::string>& imagePath, const std::optional<std::string>& altText);
  // The reader of the book (same book id), in window order.
  std::shared_ptr<BookViewController> bookViewController(const BookViewModel& bookViewModel);
  std::shared_ptr<BookViewController> bookViewControllerForBookID(const std::string& bookID);
  // Puts the book first in Open Recent, which keeps 20 books.
  void addToRecentMenu(const std::shared_ptr<BookViewModel>& bookViewModel);
  void removeFromRecentHistory(const BookViewModel& bookViewModel);

  // Forgets the book as open and closes its reader and review windows.
  void close(const std::shared_ptr<BookViewModel>& bookViewModel);
  // Closes the reader and review windows of the book's id; only a closed reader
  // forgets the book as open.
  void close(const std::shared_ptr<Book>& book);
  // Leaves the book's first review and brings its reader back.
  void closeFlashcardReview(const std::shared_ptr<BookViewModel>& bookViewModel);
  void closeFigureViewer(const std::shared_ptr<BookViewModel>& bookViewModel);
  // Close All, through the application's window manager: nothing of this session
  // reopens at the next start.
  static void closeAllWindows();
  // Closes the windows of books that left the list or the device; none leaves all.
  void closeWindowsOfRemovedBooks(const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books);
  void startObservingLibrary();
  void windowWillMiniaturize(NSWindow& window) override;
  void windowDidBecomeMain(NSWindow& window) override;
  void windowDidBecomeKey(NSWindow& window) override;
  void windowDidMove(NSWindow& window) override;
  void windowDidEndLiveResize(NSWindow& window) override;
  void windowDidChangeScreen(NSWindow& window) override;
  void windowDidEnterFullScreen(NSWindow& window) override;
  void windowDidExitFullScreen(NSWindow& window) override;
  NSApplicationPresentationOptions window(NSWindow& window, NSApplicationPresentationOptions proposed) override;
  static std::shared_ptr<LibraryCoordinator> libraryCoordinatorViaWindowController();
  static void checkForSoftwareUpdateViaWindowController(const std::any& sender);
  static void withAppCoordinator(const std::function<void(AppCoordinator&)>& body);
  static void withWindowController(const std::function<void(WindowController&)>& body);

  // Once per library session, with the account's books.
  void reopenBooks(const std::vector<std::shared_ptr<BookViewModel>>& books);
  void bringBookWindowForward(const std::shared_ptr<BookViewController>& bookViewController);

  void restoreWindowSizeOnce();
  void restoreSavedWindowSize();
  void recordWindowFrame(MyWindow& window);
  struct ScreenAndFrame {
    std::optional<long> screen;
    std::optional<NSRect> frame;
    std::optional<bool> fullScreen;
  };
  // The main window's group's last recorded place; saved at most every 5 s.
  Published<ScreenAndFrame> windowScreenAndFrame;
  static constexpr double frameSaveInterval = 5.0;
  NSStoryboard& bookStoryboard();
  NSStoryboard& flashcardsStoryboard();
  NSStoryboard& figureViewerStoryboard();

private:
  void saveWindowFrame(const ScreenAndFrame& place);
  // The saved frame moved and cut to lie on the screen.
  static NSRect clampedToScreen(NSRect frame, NSRect screen);
  std::shared_ptr<NSStoryboard> bookStoryboard_;
  std::shared_ptr<NSStoryboard> flashcardsStoryboard_;
  std::shared_ptr<NSStoryboard> figureViewerStoryboard_;
  AnyCancellable frameSaving_;

public:

  // Preferences, read when the library starts.
  bool openBooksInNewWindow = false;
  bool openFigureViewerInNewWindow = true;
  bool confirmOnApplicationClose = true;

  std::weak_ptr<UserViewModel> userViewModel;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel;
  std::shared_ptr<AppConfiguration> appConfig;
  std::shared_ptr<Session> session;
  std::shared_ptr<BookHistory> bookRecentHistory;
  std::shared_ptr<StorageEntity> bookRecentEntity;
  std::shared_ptr<BookHistory> bookOpenHistory;
  std::shared_ptr<StorageEntity> bookOpenEntity;
  // The dirty-exit flag as read at start-up.
  bool appDirtyExit = false;
  DisposeBag disposeBag;
  std::shared_ptr<LibraryCoordinator> libraryCoordinator;
  std::shared_ptr<AuthCoordinator> authCoordinator;
  bool windowSizeRestored = false;
  bool saveWindowResizes = false;
  std::shared_ptr<LaunchViewController> launchVC;
  // Its last three items are fixed.
  std::shared_ptr<NSMenu> recentlyOpenedSubMenu;
  std::vector<AnyCancellable> subscriptions;
  bool reopenedBooksFromLastSession = false;
  // The controllers of reader, figure and review windows.
  std::vector<std::shared_ptr<NSWindowController>> windowControllers;
  // The About window's coordinator while it exists.
  std::shared_ptr<Coordinator> child;
  // Follows the application coordinator's signed-in state.
  bool isSignedIn = false;

  NSStoryboard& mainStoryboard();

  // Opened files and links, notification actions, main-menu commands.
  // Every URL given to the application ends here: file URLs are side-loaded, the first
  // link goes to the application coordinator.
  void openFiles(const std::vector<URL>& urls);
  // Copies the files into the side-loaded-books folder one after another, batch after
  // batch, then hands the new names to the library; held while nobody is signed in.
  void handleFileURLs(const std::vector<URL>& urls);
  // The file's name when it was copied, else the empty text.
  Task<std::string> addSideLoadedBooks(const URL& at, const URL& to);
  // The log line of a copy, with the user's home folder made anonymous.
  void filterDumpURLS(const URL& at, const URL& to);
  bool handleZPXLink(const URL& url);
  // Replays the files held before sign-in, once.
  void openPendingUrls();
  void openBookById(const std::string& bookId);
  // Opens the book when it is on the device, else downloads it.
  void downloadBookById(const std::string& bookId);
  // The open panel: files to side-load, chosen among EPUB files.
  void showOpenPanel();
  bool panel(NSOpenPanel& panel, const URL& shouldEnable) override;
  // The file URLs of the last batch that arrived while nobody was signed in.
  std::vector<URL> pendingURLS;
  // The Open Recent submenu afresh: its fixed items, the books come as they open.
  void setupRecentBooksMenu();
  // Hands every book of Open Recent, in menu order, to the library coordinator.
  void openRecentBooks();
  Task<> openFeedbackSurveyTask();
  // The application commands' validation: enabled, check mark, hidden.
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

private:
  void registerMenuActions();
  // The batches of files being side-loaded, the last one last.
  std::optional<TaskHandle<>> sideLoading_;

  void registerActions();
  void togglePreference(bool& field, const std::string& key);
  void prepareMainWindow(MyWindow& window);
  void readDirtyExitFlag();
  void readBrandConfiguration();
  void handleMemoryPressure();
  // The main view controller when it is the window's content.
  std::shared_ptr<MainViewController> mainViewController();
  bool isDevServer() const;
  std::string withServerSuffix(const std::string& title) const;
  // Logs which of the objects a content change needs is missing, then the fatal alert.
  [[noreturn]] void cannotCreateViews(const std::shared_ptr<UserViewModel>& userViewModel);
  std::shared_ptr<BookHistory> makeHistory(const char* name, std::shared_ptr<StorageEntity>& entity);
  void redXCloseWindow(const std::any& sender);
  std::shared_ptr<Session> appSession();

  std::unique_ptr<Dependency<AnonymousUserStorageEntityClient>> anonymousUserStore_;
  std::shared_ptr<NSStoryboard> mainStoryboard_;
  std::shared_ptr<DispatchSourceMemoryPressure> source_;
  std::shared_ptr<AppCoordinator> appCoordinator_;
  const std::shared_ptr<FileLogger> fileLogger_;
  bool didCrashLastSession_ = true;
};
