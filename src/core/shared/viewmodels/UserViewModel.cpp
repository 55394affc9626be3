#include "core/shared/viewmodels/UserViewModel.h"

#include "core/shared/configuration/AppConfiguration.h"
#include "core/shared/analytics/AnalyticsEvent.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/AskwynServiceClient.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/AlertButtonTooltips.h"
#include "core/shared/viewmodels/ErrorDescription.h"
#include "core/shared/viewmodels/FlashcardsViewModel.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/SignInLinkErrorTexts.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/dependencies/Dependency.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/JQUserEventsMonitor.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/ReceiveOnMain.h"
#include "platform/reactive/operators/Take.h"
#include "platform/webkit/ASWebAuthenticationSession.h"

#include <cstdio>

namespace {

template <class Client>
std::unique_ptr<Dependency<Client>> dependency()
{
  return std::make_unique<Dependency<Client>>(__FILE__, __LINE__);
}

AlertButton button(AlertText label, std::optional<AlertButtonRole> role,
                   std::optional<UserViewModel::AlertAction> action, std::optional<std::string> tooltip)
{
  AlertButton made{UUID(), std::move(label), role, std::move(action)};
  if (tooltip)
    alertButtonTooltips()[made.id] = *tooltip;
  return made;
}

AlertDescription linkAlert(AlertText title, std::optional<AlertText> message, AlertText (*ok)())
{
  return {std::move(title), std::move(message), makeAlertButtons(ok)};
}

} // namespace

UserViewModel::UserViewModel()
    : onUserDidRequestQuitApp(unimplementedCallback<>(DECLARATION("UserViewModel.onUserDidRequestQuitApp"))),
      analytics_(dependency<AnalyticsClient>()), anonymousUserStore_(dependency<AnonymousUserStorageEntityClient>()),
      locations_(dependency<LocationsClient>()), networkMonitor_(dependency<NetworkMonitorClient>()),
      notificationCenter_(dependency<NotificationCenterClient>()), userService_(dependency<UserServiceClient>()),
      askwynService_(dependency<AskwynServiceClient>()), session_(dependency<SessionClient>())
{
  assertMainThread("UserViewModel.init");
  const auto& userService = (*userService_)();
  signedIn = userService.isSignedIn();
  (*analytics_)().setUser(userService.getAnalyticsIdentifier());
  if (userService.isSignedIn()) {
    storeFirstSignInVersionIfNone();
    refreshExploreFlag(false);
  }
  bind();
}

UserViewModel::~UserViewModel() = default;

void UserViewModel::bind()
{
  // Every handler here is owned by `subscriptions`, which ends with this object.
  NetworkMonitor::shared()
      .onlineStatus()
      .filter([](bool online) { return online; })
      .take(1)
      .sink([this](bool) {
        if (!(*userService_)().isSignedIn())
          return;
        startTask(&UserViewModel::checkAskwynEnabled);
      })
      .store(subscriptions);

  const auto& notifications = (*notificationCenter_)();
  notifications.publisher(JQUserEventsMonitor::UserDidSignInNotification)
      .receiveOnMain()
      .sink([this](const Notification&) { didSignIn(); })
      .store(subscriptions);
  notifications.publisher(JQUserEventsMonitor::UserDidSignOutNotification)
      .receiveOnMain()
      .sink([this](const Notification&) { didSignOut(); })
      .store(subscriptions);

  const auto& network = (*networkMonitor_)();
  setStatus(network.isOnline() ? Status::idle : Status::unavailable);
  network.statusPublisher()
      .removeDuplicates()
      .sink([this](bool online) {
        if (online) {
          setStatus(Status::idle);
          return;
        }
        cancelWebAuthSession();
        setStatus(Status::unavailable);
      })
      .store(subscriptions);
  status.publisher()
      .removeDuplicates()
      .sink([this](Status value) {
        if (value == Status::signingIn)
          cancelWebAuthSession();
      })
      .store(subscriptions);
}

void UserViewModel::startTask(Task<> (UserViewModel::*operation)())
{
  spawn(
      [](std::weak_ptr<int> alive, UserViewModel* object, Task<> (UserViewModel::*operation)()) -> Task<> {
        const auto self = alive.expired() ? nullptr : object->weak_from_this().lock();
        if (self)
          co_await (self.get()->*operation)();
      },
      std::weak_ptr<int>(lifetime_), this, operation);
}

std::string UserViewModel::description() const
{
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return std::string("<UserViewModel: ") + address + ">";
}

void UserViewModel::setStatus(Status value)
{
  status = value;
  if (value == Status::signingIn)
    cancelWebAuthSession();
}

bool UserViewModel::hasAccount() const
{
  return (*userService_)().isSignedIn();
}

void UserViewModel::finishSignIn()
{
  setStatus((*networkMonitor_)().isOnline() ? Status::idle : Status::unavailable);
  signInTask_.reset();
}

// Account events

void UserViewModel::didSignIn()
{
  assertMainThread("UserViewModel.didSignIn");
  const auto& analytics = (*analytics_)();
  analytics.setUser((*userService_)().getAnalyticsIdentifier());
  analytics.log(AnalyticsEvent::user_sign_in, {});
  storeFirstSignInVersionIfNone();
  startTask(&UserViewModel::checkAskwynEnabled);
  refreshExploreFlag(true);
  signedIn = true;
}

void UserViewModel::didSignOut()
{
  assertMainThread("UserViewModel.didSignOut");
  (*analytics_)().setUser((*userService_)().getAnalyticsIdentifier());
  signedIn = false;
  hasExplore = false;
  (*anonymousUserStore_)().removeAttribute(hasExploreKey);
  libraryLinks_.reset();
  if (libraryViewModel_)
    libraryViewModel_->unbind();
  libraryViewModel_.reset();
  highlighterListViewModel_.reset();
  flashcardsViewModel.reset();
}

std::optional<std::string> UserViewModel::appVersionForUsersFirstSignIn() const
{
  const auto& store = (*anonymousUserStore_)();
  if (!store.hasAttribute(appVersionForUsersFirstSignInKey))
    return std::nullopt;
  return store.getText(appVersionForUsersFirstSignInKey);
}

void UserViewModel::setAppVersionForUsersFirstSignIn(const std::optional<std::string>& version)
{
  const auto& store = (*anonymousUserStore_)();
  if (version)
    store.setText(*version, appVersionForUsersFirstSignInKey);
  else
    store.removeAttribute(appVersionForUsersFirstSignInKey);
}

void UserViewModel::storeAppVersionForUsersFirstSignIn()
{
  if (const auto version = Bundle::main().infoText("CFBundleShortVersionString"))
    setAppVersionForUsersFirstSignIn(*version);
}

void UserViewModel::storeFirstSignInVersionIfNone()
{
  const auto stored = appVersionForUsersFirstSignIn();
  if (!stored || stored->empty())
    storeAppVersionForUsersFirstSignIn();
}

std::shared_ptr<LibraryViewModel_V2> UserViewModel::libraryViewModel_V2()
{
  if (libraryViewModel_)
    return libraryViewModel_;
  // The pending link reaches the model only once it can report taking it over.
  PassthroughSubject<std::shared_ptr<JQLink>> handedOver;
  libraryViewModel_ = std::make_shared<LibraryViewModel_V2>(hasExplore.publisher(), handedOver);
  const std::weak_ptr<UserViewModel> weak = weak_from_this();
  libraryViewModel_->onLicenseUpdated = [weak] {
    if (const auto self = weak.lock())
      self->refreshExploreFlag(true);
  };
  libraryViewModel_->onDidHandleLink = [weak] {
    const auto self = weak.lock();
    if (!self || !self->libraryViewModel_)
      return;
    // Called while `links` announces the link, before it holds it: cleared on the next
    // turn, unless a newer link came meanwhile.
    DispatchQueue::main().async([weak, handed = self->libraryViewModel_->links.value()] {
      const auto self = weak.lock();
      if (self && self->links.value() == handed)
        self->links = nullptr;
    });
  };
  libraryLinks_ = links.publisher().sink([handedOver](const std::shared_ptr<JQLink>& link) { handedOver.send(link); });
  return libraryViewModel_;
}

std::shared_ptr<HighlighterListViewModel> UserViewModel::highlighterListViewModel()
{
  if (!highlighterListViewModel_)
    highlighterListViewModel_ = HighlighterListViewModel::make();
  return highlighterListViewModel_;
}

// Feature flags

Task<> UserViewModel::checkAskwynEnabled()
{
  assertMainThread("UserViewModel.checkAskwynEnabled");
  const auto brand = static_cast<int>((*session_)().getBrand());
  const auto asked = static_cast<JQBrandKeyEnum>(brand == 8 || brand == 9 ? 0 : brand);
  std::exception_ptr failure;
  try {
    askwynIsEnabled = co_await (*askwynService_)().isAskwynEnabled(asked);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure)
    co_return;
  os_log(OSLogType::error, Log::general(), "Failed to check Askwyn 'enabled' status: %{public}s", localizedDescription(failure));
  try {
    std::rethrow_exception(failure);
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, Log::general(), "%{public}s", error.debugDescription());
  } catch (...) {
  }
}

void UserViewModel::refreshExploreFlag(bool force)
{
  assertMainThread("UserViewModel.refreshExploreFlag");
  const auto& store = (*anonymousUserStore_)();
  if (!force && store.hasAttribute(hasExploreKey)) {
    hasExplore = store.getBool(hasExploreKey);
    return;
  }
  startTask(&UserViewModel::updateExploreFlag);
}

Task<> UserViewModel::updateExploreFlag()
{
  std::optional<bool> value;
  std::string failure;
  try {
    value = co_await fetchExploreFlag(3);
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  if (!value) {
    os_log(OSLogType::error, Log::general(), "%{sensitive}s unable to fetch explore flag - %s", "UserViewModel", failure);
    co_return;
  }
  os_log(OSLogType::info, Log::general(), "Explore flag set to %{bool}d", *value);
  (*anonymousUserStore_)().setBool(*value, hasExploreKey);
  hasExplore = *value;
}

Task<bool> UserViewModel::fetchExploreFlag(int retries)
{
  for (int attempt = 0; attempt < retries; ++attempt) {
    std::string failure;
    try {
      co_return (co_await (*userService_)().getBridgeSession()).hasAssets;
    } catch (...) {
      failure = localizedDescription(std::current_exception());
    }
    os_log(OSLogType::error, Log::general(), "%{sensitive}s failed to fetch explore flag - %s", "UserViewModel", failure);
  }
  co_return (co_await (*userService_)().getBridgeSession()).hasAssets;
}

// Sign-in flows

void UserViewModel::processJWT(const std::string& token)
{
  assertMainThread("UserViewModel.processJWT");
  if (signInTask_) {
    os_log(OSLogType::info, Log::general(), "SignIn Task already running, skipping JWT processing");
    return;
  }
  signInTask_ = spawn([](std::shared_ptr<UserViewModel> self, std::string token) { return self->performJWTSignIn(token); },
                      shared_from_this(), token);
}

void UserViewModel::processSignInLink(const std::shared_ptr<JQLink>& link)
{
  assertMainThread("UserViewModel.processSignInLink");
  if (signInTask_) {
    os_log(OSLogType::info, Log::general(), "SignIn Task already running, skipping link processing");
    return;
  }
  signInTask_ = spawn(
      [](std::shared_ptr<UserViewModel> self, std::shared_ptr<JQLink> link) { return self->performLinkSignIn(link); },
      shared_from_this(), link);
}

Task<> UserViewModel::performJWTSignIn(std::string token)
{
  setStatus(Status::signingIn);
  std::exception_ptr failure;
  try {
    co_await (*userService_)().signIn(std::move(token), nullptr);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    handleSignInError(failure);
  finishSignIn();
}

Task<> UserViewModel::performLinkSignIn(std::shared_ptr<JQLink> link)
{
  setStatus(Status::signingIn);
  const auto& userService = (*userService_)();
  if (!userService.isSignedIn() && !link->isSSORequest()) {
    alert = linkAlert(notSignedInAlertTitle(), notSignedInAlertMessage(), notSignedInAlertButton);
  } else if (userService.isLinkForCurrentUser(link)) {
    links = link;
  } else if (!link->isSSOValid()) {
    alert = linkAlert(invalidTokenAlertTitle(), std::nullopt, invalidTokenAlertButton);
  } else {
    bool authorised = link->isSSOAuthorized();
    if (!authorised) {
      try {
        co_await (*userService_)().validateSSO(link);
        authorised = true;
      } catch (...) {
        alert = linkAlert(notAuthorizedAlertTitle(), notAuthorizedAlertMessage(), notAuthorizedAlertButton);
      }
    }
    if (authorised && (*userService_)().isSignedIn()) {
      alert = signOutConfirmation(link);
    } else if (authorised) {
      std::exception_ptr failure;
      try {
        co_await (*userService_)().signInWithLink(link);
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure)
        handleSignInError(failure);
      else
        links = link;
    }
  }
  finishSignIn();
}

// Every failure but a cancellation is told: a silent one would leave the sign-in screen
// saying that the library is on its way.
void UserViewModel::handleSignInError(std::exception_ptr error)
{
  try {
    std::rethrow_exception(error);
  } catch (const CancellationError&) {
    return;
  } catch (...) {
  }
  alert = linkAlert(unknownErrorAlertTitle(), unknownErrorAlertMessage(), unknownErrorAlertButton);
}

// Browser sign-in

std::optional<std::string> UserViewModel::accessToken(const URL& from)
{
  const URLComponents components(from);
  if (!components.queryItems)
    return std::nullopt;
  for (const auto& item : *components.queryItems)
    if (item.name == "access_token")
      return item.value;
  return std::nullopt;
}

std::string UserViewModel::callbackURLScheme() const
{
  const auto config = (*session_)().getAppConfig();
  return config ? String::lowercased(config->urlScheme()) : std::string();
}

Task<std::optional<URL>> UserViewModel::webAuthURL() const
{
  const auto config = (*session_)().getAppConfig();
  if (!config)
    co_return std::nullopt;
  // One co_await per statement: g++ 12 frees a co_await inside a conditional twice.
  std::optional<std::string> address;
  if (config->signInUseVestiba())
    address = co_await (*locations_)().getVestibraUrl(callbackURLScheme() + "://libravo");
  else
    address = co_await (*locations_)().getSsoAuthUrl();
  if (!address)
    co_return std::nullopt;
  co_return URL::parse(*address);
}

Task<> UserViewModel::startWebAuthSession()
{
  assertMainThread("UserViewModel.startWebAuthSession");
  if ((*userService_)().isSignedIn())
    co_return;
  const auto address = co_await webAuthURL();
  if (!address)
    co_return;
  std::weak_ptr<UserViewModel> weak = weak_from_this();
  auto session = std::make_shared<ASWebAuthenticationSession>(
      *address, callbackURLScheme(),
      [weak](const std::optional<URL>& callbackURL, const std::optional<ASWebAuthenticationSessionError>& error) {
        spawn(
            [](std::weak_ptr<UserViewModel> weak, std::optional<URL> callbackURL,
               std::optional<ASWebAuthenticationSessionError> error) -> Task<> {
              if (const auto self = weak.lock())
                self->webAuthSessionCompleted(callbackURL, error);
              co_return;
            },
            weak, callbackURL, error);
      });
  session->presentationContextProvider = weak;
  session->prefersEphemeralWebBrowserSession = true;
  (void)session->start();
  webAuthSession_ = std::move(session);
}

void UserViewModel::cancelWebAuthSession()
{
  assertMainThread("UserViewModel.cancelWebAuthSession");
  if (const auto session = std::exchange(webAuthSession_, nullptr))
    session->cancel();
}

void UserViewModel::webAuthSessionCompleted(const std::optional<URL>& callbackURL,
                                            const std::optional<ASWebAuthenticationSessionError>& error)
{
  assertMainThread("UserViewModel.webAuthSessionCompleted");
  if (error) {
    // Idle, a closed or cancelled browser is the person's own doing; a page that could
    // not be shown is told, or the screen would go on asking to use a window never shown.
    if (status.value() != Status::idle ||
        error->code() != ASWebAuthenticationSessionError::Code::canceledLogin)
      handleWebAuthError(*error);
    return;
  }
  if (!callbackURL)
    return;
  if (const auto token = accessToken(*callbackURL)) {
    processJWT(*token);
    return;
  }
  if (const auto link = (*session_)().createLink(callbackURL->absoluteString()))
    processSignInLink(link);
}

void UserViewModel::handleWebAuthError(const ASWebAuthenticationSessionError& error)
{
  const auto config = (*session_)().getAppConfig();
  if (!config)
    return;
  if (error.code() == ASWebAuthenticationSessionError::Code::canceledLogin) {
    if (!(*networkMonitor_)().isOnline() || status.value() == Status::signingIn)
      return;
    os_log(OSLogType::info, Log::general(), "User canceled web auth browser session");
    alert = quitConfirmation(config->brand());
    return;
  }
  alert = retryAlert(NSLocalizedString("Error"), error.localizedDescription(), config->brand());
}

ASPresentationAnchor UserViewModel::presentationAnchor(const ASWebAuthenticationSession&)
{
  const auto windows = NSApp->windows();
  if (!windows.empty())
    return windows.front();
  return std::make_shared<NSWindow>(NSRect{0, 0, 0, 0});
}

// Alerts and their answers

AlertDescription UserViewModel::signOutConfirmation(const std::shared_ptr<JQLink>& link) const
{
  return {AlertText::key("Sign Out"),
          AlertText::key("Are you sure you want to sign out?"),
          {button(AlertText::key("Sign Out"), AlertButtonRole::destructive, ConfirmSignOut{link}, std::nullopt),
           button(AlertText::key("Cancel"), AlertButtonRole::cancel, std::nullopt, std::nullopt)}};
}

AlertDescription UserViewModel::retryAlert(const std::string& title, const std::string& message,
                                           const std::string& brand) const
{
  return {AlertText::verbatim(title),
          AlertText::verbatim(message),
          {button(AlertText::verbatim(NSLocalizedString("Retry")), std::nullopt, RetryWebAuth{},
                  NSLocalizedString("Sign into your account")),
           button(AlertText::verbatim(String::format(NSLocalizedString("Close %@"), brand)),
                  AlertButtonRole::destructive, Quit{}, NSLocalizedString("Exit the application"))}};
}

AlertDescription UserViewModel::quitConfirmation(const std::string& brand) const
{
  return {AlertText::verbatim(String::format(NSLocalizedString("Quit %@"), brand)),
          AlertText::verbatim(NSLocalizedString("Are you sure you want to quit?")),
          {button(AlertText::verbatim(NSLocalizedString("Yes")), AlertButtonRole::destructive, Quit{},
                  NSLocalizedString("Yes, quit")),
           button(AlertText::verbatim(NSLocalizedString("No")), std::nullopt, RetryWebAuth{},
                  NSLocalizedString("No, don't quit right now."))}};
}

Task<> UserViewModel::handleAlertAction(std::optional<AlertAction> action)
{
  assertMainThread("UserViewModel.handleAlertAction");
  if (!action)
    co_return;
  alert = std::nullopt;
  if (std::holds_alternative<RetryWebAuth>(*action)) {
    cancelWebAuthSession();
    co_await startWebAuthSession();
  } else if (std::holds_alternative<Quit>(*action)) {
    onUserDidRequestQuitApp();
  } else {
    const auto link = std::get<ConfirmSignOut>(*action).link;
    setStatus(Status::signingIn);
    try {
      co_await (*userService_)().signOut();
    } catch (...) {
    }
    processSignInLink(link);
  }
}

Task<> UserViewModel::signOut()
{
  assertMainThread("UserViewModel.signOut");
  if (!(*userService_)().isSignedIn())
    co_return;
  std::string failure;
  try {
    co_await (*userService_)().signOut();
    co_return;
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  os_log(OSLogType::error, Log::error(), "Unable to sign out: %{public}@", failure);
}
