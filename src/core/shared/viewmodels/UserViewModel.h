#pragma once

#include "core/shared/viewmodels/AlertDescription.h"
#include "core/shared/viewmodels/UserViewModelAlertAction.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"
#include "platform/webkit/ASWebAuthenticationPresentationContextProviding.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ASWebAuthenticationSession;
class ASWebAuthenticationSessionError;
class FlashcardsViewModel;
class HighlighterListViewModel;
class JQLink;
class LibraryViewModel_V2;
class URL;
struct AnalyticsClient;
struct AnonymousUserStorageEntityClient;
struct AskwynServiceClient;
struct LocationsClient;
struct NetworkMonitorClient;
struct NotificationCenterClient;
struct SessionClient;
struct UserServiceClient;
template <class Client>
class Dependency;

// The account as the application sees it: who is signed in, whether a sign-in can
// start or runs, the link the library must handle next, the alert to answer, and the
// study-question and Explore flags. It asks the user service to sign in or out and
// counts an account as signed in or out only on the framework's events. One sign-in
// runs at a time; a token or link arriving meanwhile is logged and dropped. Main thread.
class UserViewModel : public ObservableObject,
                      public ASWebAuthenticationPresentationContextProviding,
                      public std::enable_shared_from_this<UserViewModel> {
public:
  using ConfirmSignOut = UserViewModelAlertAction::ConfirmSignOut;
  using RetryWebAuth = UserViewModelAlertAction::RetryWebAuth;
  using Quit = UserViewModelAlertAction::Quit;
  using AlertAction = UserViewModelAlertAction::AlertAction;

  enum class Status { idle, signingIn, unavailable };

  UserViewModel();
  ~UserViewModel() override;
  UserViewModel(const UserViewModel&) = delete;
  UserViewModel& operator=(const UserViewModel&) = delete;

  Published<bool> signedIn{this, false};
  Published<bool> askwynIsEnabled{this, false};
  Published<bool> hasExplore{this, false};
  Published<Status> status{this, Status::unavailable};
  // The link the library handles next: one of the signed-in account's, or the one the
  // account just signed in with. Null for none.
  Published<std::shared_ptr<JQLink>> links{this, nullptr};
  Published<std::optional<AlertDescription>> alert{this, std::nullopt};

  // Called when the user chose to quit from one of the alerts.
  std::function<void()> onUserDidRequestQuitApp;

  static constexpr const char* appVersionForUsersFirstSignInKey = "AppVersionForUsersFirstSignInKey";
  static constexpr const char* hasExploreKey = "has_explore";

  // For log lines.
  std::string description() const;

  // Each starts its sign-in task unless one runs.
  void processJWT(const std::string& token);
  void processSignInLink(const std::shared_ptr<JQLink>& link);
  // Opens the browser sign-in unless an account is signed in or there is no address.
  Task<> startWebAuthSession();
  void cancelWebAuthSession();
  // None leaves everything as it is.
  Task<> handleAlertAction(std::optional<AlertAction> action);
  // A failure is only logged; the framework's signed-out event resets the account.
  Task<> signOut();

  // The sign-in callback's token: the value of the first query item named exactly
  // "access_token"; none without such an item or without a value.
  static std::optional<std::string> accessToken(const URL& from);
  // The edition's URL scheme in lower case; empty without a configuration.
  std::string callbackURLScheme() const;
  Task<std::optional<URL>> webAuthURL() const;

  // Study-question availability, published; a failure keeps the flag.
  Task<> checkAskwynEnabled();
  // Publishes the cached Explore flag unless forced or absent; otherwise fetches it.
  void refreshExploreFlag(bool force);
  Task<> updateExploreFlag();
  // `retries` attempts, each logged when it fails, then a last one whose error is thrown.
  Task<bool> fetchExploreFlag(int retries);

  // The application version of the first sign-in on this computer; empty counts as none.
  std::optional<std::string> appVersionForUsersFirstSignIn() const;
  void setAppVersionForUsersFirstSignIn(const std::optional<std::string>& version);
  void storeAppVersionForUsersFirstSignIn();

  // Created on first use; dropped at sign-out.
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_V2();
  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel();
  // The account's flashcard state, when one is given; dropped at sign-out.
  std::shared_ptr<FlashcardsViewModel> flashcardsViewModel;

  ASPresentationAnchor presentationAnchor(const ASWebAuthenticationSession& session) override;

  // The web sign-in's completion, as its task runs it.
  void webAuthSessionCompleted(const std::optional<URL>& callbackURL,
                               const std::optional<ASWebAuthenticationSessionError>& error);
  bool hasSignInTask() const { return signInTask_.has_value(); }
  // The running token or link flow, which ends after its finishing step.
  std::optional<TaskHandle<>> signInTask() const { return signInTask_; }
  // Whether the user service holds an account now; `signedIn` follows on the framework's
  // event, a main-queue turn or more later.
  bool hasAccount() const;

private:
  void bind();
  // Runs one of this object's operations in a task of its own, which holds the object
  // from its first step; nothing runs when the object went before. Safe while the
  // object is being made.
  void startTask(Task<> (UserViewModel::*operation)());
  void setStatus(Status value);
  void finishSignIn();
  void storeFirstSignInVersionIfNone();
  void didSignIn();
  void didSignOut();
  Task<> performJWTSignIn(std::string token);
  Task<> performLinkSignIn(std::shared_ptr<JQLink> link);
  void handleSignInError(std::exception_ptr error);
  void handleWebAuthError(const ASWebAuthenticationSessionError& error);
  AlertDescription signOutConfirmation(const std::shared_ptr<JQLink>& link) const;
  AlertDescription retryAlert(const std::string& title, const std::string& message, const std::string& brand) const;
  AlertDescription quitConfirmation(const std::string& brand) const;

  std::unique_ptr<Dependency<AnalyticsClient>> analytics_;
  std::unique_ptr<Dependency<AnonymousUserStorageEntityClient>> anonymousUserStore_;
  std::unique_ptr<Dependency<LocationsClient>> locations_;
  std::unique_ptr<Dependency<NetworkMonitorClient>> networkMonitor_;
  std::unique_ptr<Dependency<NotificationCenterClient>> notificationCenter_;
  std::unique_ptr<Dependency<UserServiceClient>> userService_;
  std::unique_ptr<Dependency<AskwynServiceClient>> askwynService_;
  std::unique_ptr<Dependency<SessionClient>> session_;

  std::optional<TaskHandle<>> signInTask_;
  std::shared_ptr<ASWebAuthenticationSession> webAuthSession_;
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::optional<AnyCancellable> libraryLinks_;
  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel_;
  Cancellables subscriptions;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>();
};
