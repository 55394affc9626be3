#include "core/mac/coordinators/AppCoordinator.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/app/MoveToApplications.h"
#include "core/mac/app/PresentFatalError.h"
#include "core/mac/app/SoftwareUpdateWrangler.h"
#include "core/mac/app/StorageFailureReporter.h"
#include "core/shared/configuration/AppConfiguration.h"
#include "core/mac/controllers/About/ApplicationVersionText.h"
#include "core/mac/controllers/Auth/SSOLoginViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/analytics/AnalyticsEvent.h"
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/ServiceAnalyticsLogger.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/analytics/AnalyticsSDK.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/LogScrubber.h"
#include "platform/system/DefaultApplicationRegistry.h"
#include "platform/update/Updater.h"
#include "platform/update/UpdaterController.h"

namespace {

constexpr const char* epubContentType = "org.idpf.epub-container";
constexpr const char* defaultEPUBPromptShownKey = "DefaultEPUBPromptShown";
// The application information's outside survey page, opened when the edition names none.
constexpr const char* fallbackFeedbackSurveyKey = "JQFeedbackSurveyURL";

std::string infoTextOr(std::string_view key, const std::string& fallback)
{
  return Bundle::main().infoText(key).value_or(fallback);
}

std::string yesNo(bool value) { return value ? "true" : "false"; }

std::string lowercased(std::string text)
{
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

} // namespace

AppCoordinator::AppCoordinator(const std::shared_ptr<WindowController>& windowController,
                               std::shared_ptr<FileLogger> fileLogger, std::optional<std::string> brand,
                               std::optional<std::string> appName, std::optional<std::string> appVersion)
    : softwareUpdateWrangler_(std::make_shared<SoftwareUpdateWrangler>()), windowController_(windowController),
      brand_(brand.value_or("")), appName_(appName.value_or("")), appVersion_(appVersion.value_or("")),
      fileLogger_(std::move(fileLogger)),
      userService_(std::make_unique<Dependency<UserServiceClient>>(__FILE__, __LINE__)),
      locations_(std::make_unique<Dependency<LocationsClient>>(__FILE__, __LINE__))
{
  assertMainThread();
  logDebug("Parsing appConfig...");
  appConfig_ = std::dynamic_pointer_cast<AppConfiguration>(LexivaneSession::appConfig());
  if (!appConfig_)
    presentFatalError(NSLocalizedString("Fatal Error"), NSLocalizedString("Unable to create session"));
  logDebug("config parsed.");

  UserDefaults::standard().registerDefaults({{"NSApplicationCrashOnExceptions", DefaultsValue(true)}});
  AnalyticsSDK::configure();
  logDebug("Analytics and crash reporting configured");
  if (!AnalyticsLogger::shared().activeLogger())
    AnalyticsLogger::setActiveLogger(std::make_shared<ServiceAnalyticsLogger>());
  if (AnalyticsSDK::didCrashOnPreviousRun())
    logDebug("Crashed on previous run");
  logDebug("app: " + infoTextOr("CFBundleName", "unknown"));

  const JQSessionConfig sessionConfig(appConfig_);
  appConfig_->setLxVersion(sessionConfig.getLexivaneVersion());

  logDebug("Creating session ...");
  session_ = JQSession::createSessionWithDelegate(nullptr, sessionConfig);
  if (!session_) {
    // The cause is what the person can mend (a folder that cannot be written, a store
    // another version made); without it the alert tells nothing to act on.
    const auto& cause = JQSession::creationFailure();
    presentFatalError(NSLocalizedString("Fatal Error"),
                      NSLocalizedString("Unable to create session") + (cause.empty() ? "" : "\n\n" + cause));
  }
  logDebug("Session created");
  storageFailures_ = std::make_unique<StorageFailureReporter>(appConfig_->getNotificationCenter());
  session_->applicationStartup();

  userViewModel_ = std::make_shared<UserViewModel>();
}

AppCoordinator::~AppCoordinator() = default;

void AppCoordinator::didMake()
{
  logLaunchEvent();
  if (auto delegate = AppDelegate::shared())
    delegate->fileLogger = fileLogger_;
  localizeMainMenu();
  setMenuTitles();
}

void AppCoordinator::logLaunchEvent()
{
  const auto& bundle = Bundle::main();
  logEvent(AnalyticsEvent::app_version, {{"name", infoTextOr("CFBundleName", "Unknown")},
                                         {"version", bundle.infoText("CFBundleShortVersionString").value_or("Unknown")},
                                         {"build", bundle.infoText("CFBundleVersion").value_or("Unknown")},
                                         {"osVersion", ProcessInfo::processInfo().operatingSystemVersionString()},
                                         {"ifdefVersion", "OSX_14.00"}});
}

void AppCoordinator::setMenuTitles()
{
  const auto delegate = AppDelegate::shared();
  if (!delegate)
    return;
  const auto& brand = appConfig_->brand();
  const auto setTitle = [](const std::weak_ptr<NSMenuItem>& item, const std::string& title) {
    if (auto menuItem = item.lock())
      menuItem->setTitle(title);
  };
  setTitle(delegate->aboutProduct, String::format(NSLocalizedString("About %@"), brand));
  setTitle(delegate->hideProduct, String::format(NSLocalizedString("Hide %@"), brand));
  setTitle(delegate->quitProduct, String::format(NSLocalizedString("Quit %@"), brand));
  setTitle(delegate->mainVersion, applicationVersionText());
  setTitle(delegate->lexivaneVersion, String::format(NSLocalizedString("Lexivane Version %@"), appConfig_->getLxVersion()));
}

NSStoryboard& AppCoordinator::authStoryboard()
{
  if (!authStoryboard_)
    authStoryboard_ = std::make_shared<NSStoryboard>("Auth");
  return *authStoryboard_;
}

void AppCoordinator::localizeMenuItem(NSMenuItem& item)
{
  if (item.isSeparatorItem())
    return;
  item.setTitle(NSLocalizedString(item.title()));
  if (const auto submenu = item.submenu()) {
    submenu->setTitle(NSLocalizedString(submenu->title()));
    for (const auto& child : submenu->items())
      localizeMenuItem(*child);
  }
}

void AppCoordinator::localizeMainMenu()
{
  const auto menu = NSApplication::shared()->mainMenu();
  if (!menu)
    return;
  for (const auto& item : menu->items())
    localizeMenuItem(*item);
}

void AppCoordinator::start()
{
  assertMainThread();
  const auto title = infoTextOr("CFBundleName", appConfig_->brand());
  if (auto manager = windowController_.lock())
    manager->showLaunchScreen(NSImage::imageNamed(appConfig_->signInLogoLoader()), title);
  screenShowing_.reset();
}

void AppCoordinator::makeSSOLoginViewController()
{
  if (ssoLoginVC_)
    return;
  ssoLoginVC_ = instantiateControllerOrFail<SSOLoginViewController>(authStoryboard());
  ssoLoginVC_->loadViewIfNeeded();
  ssoLoginVC_->appCoordinator = std::static_pointer_cast<AppCoordinator>(shared_from_this());
}

void AppCoordinator::showSSO()
{
  assertMainThread();
  makeSSOLoginViewController();
  if (auto manager = windowController_.lock())
    manager->setMainContent(ssoLoginVC_);
  screenShowing_ = ScreenShowing::SSO;
}

bool AppCoordinator::handleZPXLink(const URL& url)
{
  assertMainThread();
  // Sign-in links carry tokens: the log gets the link without them.
  logDebug("handleZPXLink(" + LogScrubber::scrub(url.absoluteString()) + ")");
  ssoURL_ = url;
  makeSSOLoginViewController();

  // A token signs in only through the edition's own callback: a page or another
  // program cannot sign the user into another account behind their back. On any other
  // scheme the link is read as a link.
  const auto ownScheme = lowercased(appConfig_->urlScheme());
  if (const auto token = UserViewModel::accessToken(url); token && !ownScheme.empty() && url.scheme() == ownScheme) {
    ssoURL_.reset();
    if (!userViewModel_->signedIn.value()) {
      userViewModel_->processJWT(*token);
      return true;
    }
    if (!confirmSignOutForToken())
      return false;
    spawn(
        [](std::shared_ptr<UserViewModel> user, std::string token) -> Task<> {
          co_await user->signOut();
          user->processJWT(token);
        },
        userViewModel_, *token);
    return true;
  }

  if (!screenShowing_)
    showSSO();

  const auto link = session_->createLink(frameworkLinkText(url, ownScheme));
  ssoURL_.reset();
  if (!link)
    return false;
  userViewModel_->processSignInLink(link);
  return true;
}

std::string AppCoordinator::frameworkLinkText(const URL& url, const std::string& ownScheme)
{
  auto text = url.absoluteString();
  // Only the scheme: the same word in a book id, a search or a location stays as it is.
  if (url.hasScheme() && !ownScheme.empty() && url.scheme() == ownScheme && text.starts_with(ownScheme + ":"))
    text.replace(0, ownScheme.size(), "zpx");
  return text;
}

bool AppCoordinator::confirmSignOutForToken() const
{
  return askQuestion(NSLocalizedString("Sign Out"), NSLocalizedString("SignOutForSignInLinkMessage"),
                     NSLocalizedString("Sign Out"), NSLocalizedString("Yes, sign out of my account"),
                     NSLocalizedString("Cancel"), NSLocalizedString("Cancel and remain signed in"));
}

void AppCoordinator::startAfterLaunch()
{
  assertMainThread();
  auto self = std::static_pointer_cast<AppCoordinator>(shared_from_this());
  logDebug("startAfterLaunch - bindViewModel in 1.0 s");
  DispatchQueue::main().asyncAfter(1.0, [self] { self->bindViewModel(); });
}

void AppCoordinator::handleNotSignedIn()
{
  assertMainThread();
  if (screenShowing_ == ScreenShowing::SignIn)
    return;
  if (screenShowing_ == ScreenShowing::Library) {
    screenShowing_.reset();
    if (auto manager = windowController_.lock())
      manager->onSignOut(false);
  }
  showSignIn();
}

void AppCoordinator::bindViewModel()
{
  assertMainThread();
  // Told before the first screen starts: a sign-in page that comes up while the alert
  // waits would take the keyboard from it.
  storageFailures_->tellIfSettingsAreNotSaved(UserDefaults::standard());
  // An alert raised before this (a link handed over at launch) goes on the queue ahead
  // of the first screen's tasks, so that its sign-in page waits for the answer.
  bindAlerts();
  std::weak_ptr<AppCoordinator> weak = std::static_pointer_cast<AppCoordinator>(shared_from_this());
  subscriptions_.push_back(userViewModel_->signedIn.publisher().removeDuplicates().sink([weak](bool value) {
    const auto self = weak.lock();
    if (!self)
      return;
    logDebug("appCoordinator:bindViewModel userModel" + self->userViewModel_->description() +
             ".signedIn: " + yesNo(value));
    self->signedIn.send(value);
    if (value)
      self->showLibrary();
    else
      self->handleNotSignedIn();
  }));
  setUpSoftwareUpdate();
  userViewModel_->onUserDidRequestQuitApp = [weak] {
    if (const auto self = weak.lock())
      if (auto manager = self->windowController_.lock())
        manager->handleApplicationClose(false);
  };
}

void AppCoordinator::setUpSoftwareUpdate()
{
  spawn(
      [](std::shared_ptr<AppCoordinator> self) -> Task<> {
        const auto& locations = (*self->locations_)();
        const auto primary = co_await locations.getMacAppCenterSoftwareUpgradeUrl();
        if (primary && !primary->empty()) {
          self->softwareUpdateWrangler_->setup(*primary);
          co_return;
        }
        if (const auto fallback = co_await locations.getMacSoftwareUpgradeUrl())
          self->softwareUpdateWrangler_->setup(*fallback);
      },
      std::static_pointer_cast<AppCoordinator>(shared_from_this()));
}

void AppCoordinator::bindAlerts()
{
  std::weak_ptr<AppCoordinator> weak = std::static_pointer_cast<AppCoordinator>(shared_from_this());
  subscriptions_.push_back(userViewModel_->alert.publisher().sink([weak](const std::optional<AlertDescription>& value) {
    const auto self = weak.lock();
    if (!self || !value || self->windowController_.expired())
      return;
    spawn(
        [](std::shared_ptr<AppCoordinator> self, AlertDescription description) -> Task<> {
          if (auto manager = self->windowController_.lock())
            manager->showLibraryWindow();
          std::weak_ptr<AppCoordinator> weak = self;
          alert(description, [weak](std::optional<UserViewModel::AlertAction> action) -> Task<> {
            const auto self = weak.lock();
            if (self && action)
              co_await self->userViewModel_->handleAlertAction(*action);
          });
          co_return;
        },
        self, *value);
  }));
}

void AppCoordinator::setSignOutTitle(const std::string& email)
{
  if (const auto delegate = AppDelegate::shared())
    if (auto item = delegate->signOutUser.lock())
      item->setTitle(String::format(NSLocalizedString("Sign Out: %@ ..."), email));
}

void AppCoordinator::showSignIn()
{
  assertMainThread();
  logDebug("AppCoordinator:showSignIn()");
  screenShowing_ = ScreenShowing::SignIn;
  if (const auto window = NSApplication::shared()->mainWindow())
    if (window->styleMask().contains(NSWindowStyleMask::fullScreen)) {
      logDebug("left full screen for sign in");
      window->toggleFullScreen({});
    }
  setSignOutTitle("");
  if (auto manager = windowController_.lock())
    manager->showSignIn(session_, appConfig_, userViewModel_);
  logDebug("showSignIn - done.");
}

void AppCoordinator::showLibrary()
{
  assertMainThread();
  auto self = std::static_pointer_cast<AppCoordinator>(shared_from_this());
  DispatchQueue::main().asyncAfter(10.0, [self] { self->promptForDefaultEPUBReader(); });
  if (auto manager = windowController_.lock())
    DispatchQueue::main().asyncAfter(60.0, [manager] {
      if (!manager->didCrashLastSession())
        MoveToApplications().offerToMove();
    });
  if (screenShowing_ == ScreenShowing::Library)
    return;
  screenShowing_ = ScreenShowing::Library;
  ssoLoginVC_.reset();
  logDebug("showing Library");
  setSignOutTitle((*userService_)().getEmail());
  if (auto manager = windowController_.lock())
    manager->startLibrary(session_, userViewModel_, appConfig_);
  logDebug("showLibrary - done.");
}

void AppCoordinator::promptForDefaultEPUBReader()
{
  assertMainThread();
  if (UserDefaults::standard().boolForKey(defaultEPUBPromptShownKey))
    return;
  spawn(
      [](std::shared_ptr<AppCoordinator> self) -> Task<> {
        auto& registry = DefaultApplicationRegistry::shared();
        const auto identifier = registry.registeredApplicationIdentifier();
        // Without a desktop entry the desktop cannot name this application a handler.
        if (!identifier)
          co_return;
        const auto viewer = co_await registry.defaultViewer(epubContentType);
        if (viewer && lowercased(*viewer) == lowercased(*identifier))
          co_return;
        DispatchQueue::main().async([self, identifier = *identifier] {
          const auto& brand = self->appConfig_->brand();
          const bool makeDefault = askQuestion(
              String::format(NSLocalizedString("DefaultEPUBReaderTitle"), brand),
              String::format(NSLocalizedString("DefaultEPUBReaderMessage"), brand),
              NSLocalizedString("MakeDefaultButtonTitle"), NSLocalizedString("MakeDefaultButtonTitle"),
              NSLocalizedString("NoThanksButtonTitle"), NSLocalizedString("NoThanksButtonTitle"));
          if (makeDefault)
            spawn(
                [](std::string identifier) -> Task<> {
                  co_await DefaultApplicationRegistry::shared().setDefaultViewer(epubContentType, identifier);
                },
                identifier);
          UserDefaults::standard().set(DefaultsValue(true), defaultEPUBPromptShownKey);
        });
      },
      std::static_pointer_cast<AppCoordinator>(shared_from_this()));
}

Task<> AppCoordinator::sendFeedback()
{
  assertMainThread();
  logEvent(AnalyticsEvent::reader_feedback);
  const auto page = co_await (*locations_)().getLibraryFeedbackSurveyUrl();
  auto url = page ? URL::parse(*page) : std::nullopt;
  if (!url) {
    const auto fallback = Bundle::main().infoText(fallbackFeedbackSurveyKey);
    url = fallback ? URL::parse(*fallback) : std::nullopt;
  }
  if (url)
    NSWorkspace::shared().open(*url);
}

void AppCoordinator::toggleAutomaticUpdateChecks()
{
  assertMainThread();
  if (auto controller = softwareUpdateWrangler_->updaterController()) {
    auto& updater = controller->updater();
    updater.setAutomaticallyChecksForUpdates(!updater.automaticallyChecksForUpdates());
  }
}

void AppCoordinator::toggleAutomaticUpdateDownloads()
{
  assertMainThread();
  if (auto controller = softwareUpdateWrangler_->updaterController()) {
    auto& updater = controller->updater();
    updater.setAutomaticallyDownloadsUpdates(!updater.automaticallyDownloadsUpdates());
  }
}

void AppCoordinator::terminateSession()
{
  logDebug("terminateSession");
  session_->applicationWillResignActive();
  session_->applicationShutdown();
}
