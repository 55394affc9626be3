#include "core/mac/controllers/WindowAndTabManager/WindowController.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/app/ExceptionWrapper.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/PresentFatalError.h"
#include "core/mac/app/SoftwareUpdateWrangler.h"
#include "core/mac/configuration/BrandConfigurationError.h"
#include "core/mac/configuration/JSONAppConfiguration.h"
#include "core/mac/controllers/About/AboutViewModel.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/coordinators/AboutCoordinator.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/coordinators/AuthCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/util/BookHistory.h"
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DispatchSource.h"
#include "platform/foundation/DispatchSourceMemoryPressure.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/logging/FileLogger.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/Logging.h"
#include "platform/logging/MyCustomFormatter.h"
#include "platform/logging/OSLog.h"
#include "platform/system/Process.h"
#include "platform/update/UpdaterController.h"

namespace {

const char* const appDirtyExitKey = "AppDirtyExit";
const char* const devServerSuffix = " - Development Server";
const std::string separatorLine(60, '-');

const char* text(bool value) { return value ? "true" : "false"; }

void logAnalyticsEvent(AnalyticsEvent event, const AnalyticsParameters& parameters = {})
{
  if (const auto& logger = AnalyticsLogger::shared().activeLogger())
    logger->logEvent(event, parameters);
}

Task<> signOutOfUserService(std::shared_ptr<UserViewModel> userViewModel) { co_await userViewModel->signOut(); }

} // namespace

WindowController::WindowController(const NSCoder& coder)
    : NSWindowController(coder),
      anonymousUserStore_(std::make_unique<Dependency<AnonymousUserStorageEntityClient>>(__FILE__, __LINE__)),
      fileLogger_(std::make_shared<FileLogger>())
{
}

WindowController::WindowController(std::shared_ptr<NSWindow> window)
    : NSWindowController(std::move(window)),
      anonymousUserStore_(std::make_unique<Dependency<AnonymousUserStorageEntityClient>>(__FILE__, __LINE__)),
      fileLogger_(std::make_shared<FileLogger>())
{
}

WindowController::~WindowController()
{
  if (source_)
    source_->cancel();
}

void WindowController::didMake()
{
  NSWindowController::didMake();
  registerActions();
}

std::shared_ptr<WindowController> WindowController::shared()
{
  const auto windows = NSApp->windows();
  if (windows.empty())
    return nullptr;
  return std::dynamic_pointer_cast<WindowController>(windows.front()->windowController());
}

void WindowController::loadWindow()
{
  auto window = make<MyWindow>(NSRect{0, 0, 1024, 720});
  setWindow(window);
  window->setContentViewController(make<MainViewController>(NSCoder{}));
}

NSStoryboard& WindowController::mainStoryboard()
{
  if (!mainStoryboard_)
    mainStoryboard_ = make<NSStoryboard>("Main");
  return *mainStoryboard_;
}

void WindowController::registerActions()
{
  addAction("redXCloseWindow:", [this](const std::any& sender) { redXCloseWindow(sender); });
  addAction("quitApplication:", [this](const std::any&) { handleApplicationClose(confirmOnApplicationClose); });
  registerMenuActions();
}

// Start-up

void WindowController::windowDidLoad()
{
  assertMainThread("WindowController.windowDidLoad");
  NSWindowController::windowDidLoad();
  setShouldCascadeWindows(true);
  auto window = std::dynamic_pointer_cast<MyWindow>(NSWindowController::window());
  if (!window)
    return;
  prepareMainWindow(*window);
  auto self = std::static_pointer_cast<WindowController>(shared_from_this());
  if (auto delegate = AppDelegate::shared())
    delegate->windowController = self;
  initLogger();
  readDirtyExitFlag();
  const auto executable = Process::applicationFilePath();
  logDebug(Process::isTranslocated(executable) ? "App is running from a translocated path."
                                               : "App is NOT running from a translocated path.");
  if (auto main = mainViewController())
    main->windowController = self;
  readBrandConfiguration();
  if (appConfig)
    LexivaneSession::configure(appConfig, true);
  startMemoryPressureMonitoring();
  appCoordinator()->start();
  std::weak_ptr<WindowController> weakSelf = self;
  subscriptions.push_back(appCoordinator()->signedIn.sink([weakSelf](bool signedIn) {
    if (auto manager = weakSelf.lock())
      manager->isSignedIn = signedIn;
  }));
}

void WindowController::prepareMainWindow(MyWindow& window)
{
  window.setRestorable(false);
  window.disableSnapshotRestoration();
  window.isLibWindow = true;
  window.setTabbingIdentifier(documentTabbingIdentifier);
  window.setTitle("");
  if (auto close = window.standardWindowButton(NSWindowButton::closeButton)) {
    close->setTarget(shared_from_this());
    close->setAction(std::string("redXCloseWindow:"));
  }
  if (auto screen = window.screen()) {
    // x is the absolute coordinate 100, whatever the visible frame's left edge.
    window.setFrameOrigin({100, screen->visibleFrame().maxY() - window.frame().size.height - 100});
    window.setDelegate(std::static_pointer_cast<WindowController>(shared_from_this()));
  }
}

void WindowController::readDirtyExitFlag()
{
  auto& defaults = UserDefaults::standard();
  appDirtyExit = defaults.boolForKey(appDirtyExitKey);
  didCrashLastSession_ = appDirtyExit;
  logDebug(std::string("appDirtyExit ") + text(appDirtyExit));
  defaults.set(DefaultsValue(true), appDirtyExitKey);
}

void WindowController::readBrandConfiguration()
{
  // Without the edition's configuration nothing can be shown: the launch screen
  // itself names the brand.
  try {
    appConfig = std::make_shared<JSONAppConfiguration>("brand");
  } catch (const BrandConfigurationError& error) {
    logDebug(std::string("brand configuration unreadable: ") + error.what());
    presentFatalError(NSLocalizedString("Fatal Error"), error.what());
  }
}

std::shared_ptr<AppCoordinator> WindowController::appCoordinator()
{
  assertMainThread("WindowController.appCoordinator");
  if (!appCoordinator_) {
    std::optional<std::string> brand, appName, appVersion;
    if (appConfig) {
      brand = appConfig->brand();
      appName = appConfig->getAppName();
      appVersion = appConfig->getAppVersion();
    }
    appCoordinator_ = std::make_shared<AppCoordinator>(std::static_pointer_cast<WindowController>(shared_from_this()),
                                                       fileLogger_, brand, appName, appVersion);
    appCoordinator_->didMake();
  }
  return appCoordinator_;
}

void WindowController::initLogger()
{
  assertMainThread("WindowController.initLogger");
  Logging::addSystemLogSink();
  fileLogger_->setLogFormatter(std::make_shared<MyCustomFormatter>());
  fileLogger_->setMaximumNumberOfLogFiles(2);
  Logging::addFileLogger(fileLogger_);
  logDebug(separatorLine);
}

void WindowController::startMemoryPressureMonitoring()
{
  assertMainThread("WindowController.startMemoryPressureMonitoring");
  using Event = DispatchSource::MemoryPressureEvent;
  auto source = DispatchSource::makeMemoryPressureSource(Event::warning | Event::critical | Event::normal,
                                                         DispatchQueue::main());
  std::weak_ptr<WindowController> weakSelf = std::static_pointer_cast<WindowController>(shared_from_this());
  source->setEventHandler([weakSelf] {
    if (auto manager = weakSelf.lock())
      manager->handleMemoryPressure();
  });
  source->resume();
  if (source_)
    source_->cancel();
  source_ = std::move(source);
}

void WindowController::handleMemoryPressure()
{
  using Event = DispatchSource::MemoryPressureEvent;
  const Event events = source_->data();
  struct Level {
    Event event;
    const char* line;
    AnalyticsEvent analytics;
    bool tellsSession;
  };
  const Level levels[] = {
      {Event::warning, "memory pressure - warning", AnalyticsEvent::app_memory_pressure_warning, true},
      {Event::critical, "memory pressure - critical", AnalyticsEvent::app_memory_pressure_critical, true},
      {Event::normal, "memory pressure - normal", AnalyticsEvent::app_memory_pressure_normal, false},
  };
  for (const auto& level : levels) {
    if (!events.contains(level.event))
      continue;
    os_log(OSLogType::default_, Log::general(), level.line);
    logDebug(level.line);
    logAnalyticsEvent(level.analytics);
    if (level.tellsSession)
      if (auto shared = LexivaneSession::shared())
        shared->applicationMemoryPressure();
  }
}

// Preferences and small shared operations

bool WindowController::readPreference(const std::string& key, bool defaultValue)
{
  const auto& store = (*anonymousUserStore_)();
  return store.hasAttribute(key) ? store.getBool(key) : defaultValue;
}

// The field is the value in force; the store is read again at the next library start.
void WindowController::togglePreference(bool& field, const std::string& key)
{
  field = !field;
  (*anonymousUserStore_)().setBool(field, key);
}

void WindowController::toggleConfirmOnQuitSetting()
{
  assertMainThread("WindowController.toggleConfirmOnQuitSetting");
  togglePreference(confirmOnApplicationClose, confirmOnQuitEntityName);
}

void WindowController::toggleOpenBooksInNewWindowSetting()
{
  assertMainThread("WindowController.toggleOpenBooksInNewWindowSetting");
  togglePreference(openBooksInNewWindow, openBooksInNewWindowEntityName);
}

void WindowController::toggleOpenFigureViewersInNewWindowSetting()
{
  assertMainThread("WindowController.toggleOpenFigureViewersInNewWindowSetting");
  togglePreference(openFigureViewerInNewWindow, openFigureViewersInNewWindowEntityName);
}

void WindowController::showAboutWindow()
{
  assertMainThread("WindowController.showAboutWindow");
  if (!appConfig)
    return;
  auto coordinator = std::make_shared<AboutCoordinator>(
      std::make_shared<AboutViewModel>(), std::static_pointer_cast<WindowController>(shared_from_this()),
      appConfig->getAppName(), appConfig->brand(), appConfig->getLxVersion(), appConfig->signInLogoAbout());
  child = coordinator;
  coordinator->start();
  logAnalyticsEvent(AnalyticsEvent::main_menu_about);
}

void WindowController::checkForSoftwareUpdate(const std::any& sender)
{
  assertMainThread("WindowController.checkForSoftwareUpdate");
  appCoordinator()->softwareUpdateWrangler()->doUpdateCheck(sender);
}

bool WindowController::isAutomaticallyCheckingForUpdates() const
{
  if (!appCoordinator_)
    return false;
  auto* controller = appCoordinator_->softwareUpdateWrangler()->updaterController();
  return controller && controller->updater().automaticallyChecksForUpdates();
}

bool WindowController::isAutomaticallyDownloadingUpdates() const
{
  if (!appCoordinator_)
    return false;
  auto* controller = appCoordinator_->softwareUpdateWrangler()->updaterController();
  return controller && controller->updater().automaticallyDownloadsUpdates();
}

void WindowController::clearRecentHistory()
{
  assertMainThread("WindowController.clearRecentHistory");
  if (bookRecentHistory && bookRecentHistory->bookHistoryEntity)
    bookRecentHistory->bookHistoryEntity->clearStorageEntity();
  clearRecentMenuItems();
}

void WindowController::clearRecentMenuItems()
{
  assertMainThread("WindowController.clearRecentMenuItems");
  if (!recentlyOpenedSubMenu)
    return;
  while (recentlyOpenedSubMenu->numberOfItems() > 3)
    recentlyOpenedSubMenu->removeItem(0);
}

bool WindowController::hasRecentBooks() const
{
  return recentlyOpenedSubMenu && recentlyOpenedSubMenu->numberOfItems() > 3;
}

std::shared_ptr<Session> WindowController::appSession()
{
  return appCoordinator_ ? appCoordinator_->session() : nullptr;
}

void WindowController::notifySessionDidBecomeFrontmost()
{
  assertMainThread("WindowController.notifySessionDidBecomeFrontmost");
  if (auto current = appSession())
    current->applicationDidBecomeFrontmost();
}

void WindowController::notifySessionWillResignFrontmost()
{
  assertMainThread("WindowController.notifySessionWillResignFrontmost");
  if (auto current = appSession())
    current->applicationWillResignFrontmost();
}

// Main window content

std::shared_ptr<MainViewController> WindowController::mainViewController()
{
  return std::dynamic_pointer_cast<MainViewController>(contentViewController());
}

bool WindowController::isDevServer() const
{
  return appConfig && appConfig->getServiceTarget() == JQServiceTargetEnum::development;
}

std::string WindowController::withServerSuffix(const std::string& title) const
{
  return isDevServer() ? title + devServerSuffix : title;
}

void WindowController::cannotCreateViews(const std::shared_ptr<UserViewModel>& userViewModel)
{
  const auto main = mainViewController();
  logDebug("(contentViewController as? MainViewController): " + (main ? main->description() : std::string("nil")) +
           ", userViewModel: " + (userViewModel ? userViewModel->description() : std::string("nil")) +
           ", or appConfig: " + (appConfig ? std::string("present") : std::string("nil")) + " is nil");
  presentFatalError(NSLocalizedString("Fatal Error"), NSLocalizedString("Can't create views"));
}

void WindowController::showLaunchScreen(const std::shared_ptr<NSImage>& image, const std::string& title)
{
  assertMainThread("WindowController.showLaunchScreen");
  logDebug("showLaunchScreen: " + title);
  launchVC = instantiateControllerOrFail<LaunchViewController>(mainStoryboard());
  launchVC->loadViewIfNeeded();
  if (image)
    launchVC->imageView()->setImage(image);
  if (const auto windows = NSApp->windows(); !windows.empty())
    windows.front()->setTitle(title);
  if (mainViewController())
    setMainContent(launchVC);
}

void WindowController::setMainContent(const std::shared_ptr<NSViewController>& viewController)
{
  assertMainThread("WindowController.setMainContent");
  auto main = mainViewController();
  if (!main)
    return;
  main->currentViewController =
      embedChildViewController(viewController, main, main->view(), main->currentViewController.lock());
}

void WindowController::showSignIn(const std::shared_ptr<Session>& session,
                                  const std::shared_ptr<AppConfiguration>& appConfig,
                                  const std::shared_ptr<UserViewModel>& userViewModel)
{
  assertMainThread("WindowController.showSignIn");
  logDebug("WindowController:showSignIn()");
  this->session = session;
  this->appConfig = appConfig;
  this->userViewModel = userViewModel;
  libraryViewModel.reset();
  auto main = mainViewController();
  if (!main || !appConfig)
    cannotCreateViews(userViewModel);
  authCoordinator = std::make_shared<AuthCoordinator>(
      std::static_pointer_cast<WindowController>(shared_from_this()), main->rotorHandler, appCoordinator(),
      isDevServer(), appConfig->vestibraMethod(), appConfig->mathJaxBeta(), appConfig->getLxVersion(),
      appConfig->getAppName(), appConfig->signInLogo(), appConfig->brand(), appConfig->urlScheme(), userViewModel);
  authCoordinator->start();
  std::weak_ptr<WindowController> weakSelf = std::static_pointer_cast<WindowController>(shared_from_this());
  DispatchQueue::main().async([weakSelf] {
    if (auto manager = weakSelf.lock())
      manager->bringMainWindowToFront();
  });
}

std::shared_ptr<BookHistory> WindowController::makeHistory(const char* name, std::shared_ptr<StorageEntity>& entity)
{
  entity = (*anonymousUserStore_)().getOrCreateChild(name);
  // Without its entity the history records nothing; the library still starts.
  if (!entity)
    logDebug(std::string("WindowManager::startLibrary - no storage for ") + name);
  return std::make_shared<BookHistory>(entity, name);
}

void WindowController::startLibrary(const std::shared_ptr<Session>& session,
                                    const std::shared_ptr<UserViewModel>& userViewModel,
                                    const std::shared_ptr<AppConfiguration>& appConfig)
{
  assertMainThread("WindowController.startLibrary");
  logDebug("startLibrary()");
  this->userViewModel = userViewModel;
  libraryViewModel = userViewModel ? userViewModel->libraryViewModel_V2() : nullptr;
  this->appConfig = appConfig;
  this->session = session;
  if (auto main = mainViewController())
    main->windowController = std::static_pointer_cast<WindowController>(shared_from_this());
  bookOpenHistory = makeHistory(bookOpenHistoryEntityName, bookOpenEntity);
  bookRecentHistory = makeHistory(bookRecentHistoryEntityName, bookRecentEntity);
  confirmOnApplicationClose = readPreference(confirmOnQuitEntityName, true);
  openBooksInNewWindow = readPreference(openBooksInNewWindowEntityName, false);
  openFigureViewerInNewWindow = readPreference(openFigureViewersInNewWindowEntityName, true);
  windowSizeRestored = false;
  saveWindowResizes = false;
  reopenedBooksFromLastSession = false;
  // Running again after a sign-out: a crash from here on is an unclean end.
  UserDefaults::standard().set(DefaultsValue(true), appDirtyExitKey);
  createWindowForLibrary();
  disposeBag = DisposeBag();
  startObservingLibrary();
  if (auto window = NSWindowController::window())
    window->setTitle(withServerSuffix(NSLocalizedString("Home")));
  setupRecentBooksMenu();
  std::weak_ptr<WindowController> weakSelf = std::static_pointer_cast<WindowController>(shared_from_this());
  DispatchQueue::main().async([weakSelf] {
    if (auto manager = weakSelf.lock())
      manager->bringMainWindowToFront();
  });
  logDebug("...started Session");
}

void WindowController::createWindowForLibrary()
{
  assertMainThread("WindowController.createWindowForLibrary");
  logDebug("createWindowForLibrary()");
  auto main = mainViewController();
  auto user = userViewModel.lock();
  if (!main || !user || !appConfig)
    cannotCreateViews(user);
  const std::string brand = appConfig->brand();
  libraryCoordinator = std::make_shared<LibraryCoordinator>(
      main, user, std::static_pointer_cast<WindowController>(shared_from_this()), appConfig->getLxVersion(),
      isDevServer(), appConfig->getAppName(), appConfig->getSideLoadedBooksFolder(), appConfig->shopNowEnabled(),
      appConfig->flashcardsEnabled(), appConfig->urlScheme(), brand, brand == "Libravo",
      appConfig->showAccountEnabled(), appConfig->brandColorTheme());
  main->libraryCoordinator = libraryCoordinator;
  libraryCoordinator->windowController = std::static_pointer_cast<WindowController>(shared_from_this());
  libraryCoordinator->start();
  logDebug("...created Library");
}

void WindowController::showLibraryWindow()
{
  assertMainThread("WindowController.showLibraryWindow");
  const auto windows = NSApp->windows();
  if (windows.empty())
    return;
  const auto& first = windows.front();
  myMakeKeyAndOrderFront(first);
  if (auto content = first->contentViewController())
    content->view()->becomeFirstResponder();
}

void WindowController::bringMainWindowToFront()
{
  assertMainThread("WindowController.bringMainWindowToFront");
  if (auto content = contentViewController())
    if (auto window = content->view()->window())
      window->orderFrontRegardless();
}

void WindowController::setLibraryWindowTitle(const std::string& title)
{
  assertMainThread("WindowController.setLibraryWindowTitle");
  if (auto window = NSWindowController::window())
    window->setTitle(withServerSuffix(title));
}

void WindowController::showFavorites()
{
  assertMainThread("WindowController.showFavorites");
  if (!libraryCoordinator)
    return;
  if (auto library = libraryCoordinator->libraryViewModel.lock())
    library->selectedTab = Tab::favorites;
}

void WindowController::onSignOut(bool userInitiated)
{
  assertMainThread("WindowController.onSignOut");
  logDebug(std::string("WindowManager::onSignOut(") + text(userInitiated) + ")");
  clearRecentMenuItems();
  saveWindowResizes = false;
  reopenedBooksFromLastSession = false;
  closeAllButLibrary();
  if (auto main = mainViewController())
    main->windowController.reset();
  stopLibraryCoordinator();
  if (authCoordinator)
    authCoordinator->cancelSignIn();
  authCoordinator.reset();
  disposeBag = DisposeBag();
  if (const auto windows = NSApp->windows(); !windows.empty())
    windows.front()->setTitle("");
  if (userInitiated)
    if (auto user = userViewModel.lock())
      (void)spawn(signOutOfUserService, user);
  logDebug("onSignOut - cleanly");
  logDebug(separatorLine + "\n");
  // The session ended cleanly: the next sign-in in this run is no restart after a crash.
  appDirtyExit = false;
  UserDefaults::standard().set(DefaultsValue(false), appDirtyExitKey);
}

// Closing

void WindowController::myWindowClose(const std::shared_ptr<NSWindow>& window)
{
  assertMainThread("WindowController.myWindowClose");
  // Read-aloud stops before the window goes, the reader itself only after.
  if (auto reader = std::dynamic_pointer_cast<BookViewController>(window->contentViewController());
      reader && reader->readerCoordinator)
    reader->readerCoordinator->stopReadAloud();
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::optional<NSError> error;
    if (ExceptionWrapper::catchException([&window] { window->close(); }, &error))
      break;
    const std::string description = error ? error->localizedDescription() : std::string();
    logDebug("Caught an exception: " + description);
    logAnalyticsEvent(AnalyticsEvent::app_exception, {{"error", description}});
  }
  logDebug("windowControllers count before: " + std::to_string(windowControllers.size()));
  for (auto& controller : windowControllers) {
    if (!controller || controller->window() != window)
      continue;
    if (auto reader = std::dynamic_pointer_cast<BookViewController>(controller->contentViewController()))
      reader->closeReader();
    controller.reset();
  }
  std::erase(windowControllers, nullptr);
  logDebug("windowControllers count after: " + std::to_string(windowControllers.size()));
}

void WindowController::myMakeKeyAndOrderFront(const std::shared_ptr<NSWindow>& window)
{
  assertMainThread("WindowController.myMakeKeyAndOrderFront");
  std::optional<NSError> error;
  auto self = shared_from_this();
  if (!ExceptionWrapper::catchException([&window, &self] { window->makeKeyAndOrderFront(self); }, &error))
    logDebug("Caught an exception: " + (error ? error->localizedDescription() : std::string()));
}

void WindowController::closeAllButLibrary()
{
  assertMainThread("WindowController.closeAllButLibrary");
  logDebug("WindowManager::closeAllButLibrary()");
  for (const auto& window : NSApp->windows()) {
    if (!std::dynamic_pointer_cast<MyWindow>(window))
      continue;
    if (!std::dynamic_pointer_cast<MainViewController>(window->contentViewController()))
      myWindowClose(window);
  }
}

void WindowController::closeWindowContent(const std::shared_ptr<NSWindow>& window)
{
  assertMainThread("WindowController.closeWindowContent");
  // The library window, and any content not known here, stays.
  if (auto reader = std::dynamic_pointer_cast<BookViewController>(window->contentViewController())) {
    if (reader->bookViewModel)
      close(reader->bookViewModel);
  } else if (auto review = std::dynamic_pointer_cast<FlashcardReviewViewController>(window->contentViewController())) {
    if (review->bookViewModel)
      closeFlashcardReview(review->bookViewModel);
  } else if (std::dynamic_pointer_cast<FigureViewerViewController>(window->contentViewController())) {
    myWindowClose(window);
  }
}

void WindowController::closeWindowAndTabs(const std::shared_ptr<NSWindow>& window)
{
  assertMainThread("WindowController.closeWindowAndTabs");
  if (auto tabs = window->tabbedWindows())
    for (const auto& tab : *tabs)
      if (std::dynamic_pointer_cast<MyWindow>(tab))
        closeWindowContent(tab);
  closeWindowContent(window);
}

void WindowController::closeWindowGroup(const std::shared_ptr<MyWindow>& window)
{
  assertMainThread("WindowController.closeWindowGroup");
  bool holdsLibrary = window->isLibWindow;
  if (auto tabs = window->tabbedWindows())
    for (const auto& tab : *tabs)
      if (auto myTab = std::dynamic_pointer_cast<MyWindow>(tab); myTab && myTab->isLibWindow)
        holdsLibrary = true;
  if (holdsLibrary)
    handleApplicationClose(confirmOnApplicationClose);
  else
    closeWindowAndTabs(window);
}

void WindowController::redXCloseWindow(const std::any& sender)
{
  assertMainThread("WindowController.redXCloseWindow");
  const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&sender);
  const auto view = object ? std::dynamic_pointer_cast<NSView>(*object) : nullptr;
  const auto window = view ? view->window() : nullptr;
  if (!window)
    return;
  if (auto myWindow = std::dynamic_pointer_cast<MyWindow>(window))
    closeWindowGroup(myWindow);
  else
    closeWindowAndTabs(window);
}

bool WindowController::windowShouldClose(NSWindow& window)
{
  assertMainThread("WindowController.windowShouldClose");
  const NSEvent* event = NSApp->currentEvent();
  if (!event)
    return true;
  const auto eventWindow = event->window();
  if (std::dynamic_pointer_cast<NSPanel>(eventWindow))
    return false;
  if (std::dynamic_pointer_cast<MainViewController>(window.contentViewController())) {
    std::weak_ptr<WindowController> weakSelf = std::static_pointer_cast<WindowController>(shared_from_this());
    DispatchQueue::main().async([weakSelf] {
      if (auto manager = weakSelf.lock())
        manager->handleApplicationClose(manager->confirmOnApplicationClose);
    });
  } else {
    closeWindowContent(std::static_pointer_cast<NSWindow>(window.shared_from_this()));
  }
  return false;
}

// Quitting

bool WindowController::confirmQuit()
{
  assertMainThread("WindowController.confirmQuit");
  const std::string title = appConfig ? String::format(NSLocalizedString("Quit %@"), appConfig->brand())
                                      : NSLocalizedString("Quit Libravo");
  return askQuestion(title, NSLocalizedString("Are you sure you want to quit?"), NSLocalizedString("Yes"),
                     NSLocalizedString("Yes, quit"), NSLocalizedString("No"),
                     NSLocalizedString("No, don't quit right now."));
}

bool WindowController::handleApplicationClose(bool askFirst)
{
  assertMainThread("WindowController.handleApplicationClose");
  if (!askFirst) {
    logDebug("terminating without asking user");
    closeDown();
    return true;
  }
  if (!confirmQuit())
    return false;
  logDebug("terminating after asking user");
  closeDown();
  return true;
}

void WindowController::closeDown()
{
  assertMainThread("WindowController.closeDown");
  logDebug("WindowManager::closeDown()");
  reopenedBooksFromLastSession = false;
  closeAllButLibrary();
  if (auto main = mainViewController())
    main->windowController.reset();
  stopLibraryCoordinator();
  if (authCoordinator)
    authCoordinator->cancelSignIn();
  authCoordinator.reset();
  disposeBag = DisposeBag();
  appCoordinator()->terminateSession();
  NSApp->terminate(shared_from_this());
}

void WindowController::stopLibraryCoordinator()
{
  assertMainThread("WindowController.stopLibraryCoordinator");
  auto manager = shared();
  if (!manager)
    return;
  if (manager->libraryCoordinator)
    manager->libraryCoordinator->stop();
  manager->libraryCoordinator.reset();
}

void WindowController::applicationWillTerminate()
{
  assertMainThread("WindowController.applicationWillTerminate");
  logDebug("applicationWillTerminate - cleanly");
  logDebug(separatorLine + "\n");
  UserDefaults::standard().set(DefaultsValue(false), appDirtyExitKey);
  if (auto current = appSession())
    current->applicationShutdown();
}

void WindowController::toggleConfirmOnQuitViaWindowController(const std::any&)
{
  if (auto manager = shared())
    manager->toggleConfirmOnQuitSetting();
}
