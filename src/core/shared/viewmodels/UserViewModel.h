#pragma once

#include "core/shared/viewmodels/AlertDescription.h"
#include "core/shared/viewmodels/UserViewModelAlertAction.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQLink;
class LibraryViewModel_V2;
struct UserServiceClient;
template <class Client>
class Dependency;

// The account as the application sees it: whether someone is signed in, the alerts of
// the sign-in flows and the account's library model. So far an early form: the
// signed-in state is the user service's at creation, sign-out goes to the user
// service, and the sign-in operations are recorded for the sign-in flows to come.
class UserViewModel : public std::enable_shared_from_this<UserViewModel> {
public:
  using ConfirmSignOut = UserViewModelAlertAction::ConfirmSignOut;
  using RetryWebAuth = UserViewModelAlertAction::RetryWebAuth;
  using Quit = UserViewModelAlertAction::Quit;
  using AlertAction = UserViewModelAlertAction::AlertAction;

  UserViewModel();
  ~UserViewModel();

  Published<bool> signedIn{false};
  Published<std::optional<AlertDescription>> alert{std::nullopt};
  // Called when the user chose to quit from one of the alerts.
  std::function<void()> onUserDidRequestQuitApp;

  // For log lines.
  std::string description() const;

  // Start a sign-in with an access token, or with a sign-in link.
  void processJWT(const std::string& token);
  void processSignInLink(const std::shared_ptr<JQLink>& link);
  Task<> handleAlertAction(AlertAction action);
  // Signs the account out of the user service; a failure is only logged.
  Task<> signOut();
  // Cancels a running browser sign-in.
  void cancelWebAuthSession();

  // Created on first use, then kept.
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_V2();

  // What the sign-in flows were asked to do, in order ("processJWT", "processSignInLink",
  // "handleAlertAction", "cancelWebAuthSession").
  const std::vector<std::string>& recordedCalls() const { return recordedCalls_; }

private:
  std::unique_ptr<Dependency<UserServiceClient>> userService_;
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::vector<std::string> recordedCalls_;
};
