#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/URL.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/CurrentValueSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppConfiguration;
class FileLogger;
class NSMenuItem;
class NSStoryboard;
class SSOLoginViewController;
class Session;
class SoftwareUpdateWrangler;
class StorageFailureReporter;
class UserViewModel;
class WindowController;
struct LocationsClient;
struct UserServiceClient;
template <class Client>
class Dependency;

// The root coordinator: prepares the process-wide services once (analytics, the
// framework's session, the user view model, the software-update controller, the
// application menu's titles), decides what the main window shows (launch screen,
// single sign-on, sign-in, library) and follows the signed-in state. Main thread.
class AppCoordinator : public NSObject, public Coordinator {
public:
  // Ends the process with the fatal alert when no session can be made.
  AppCoordinator(const std::shared_ptr<WindowController>& windowController, std::shared_ptr<FileLogger> fileLogger,
                 std::optional<std::string> brand, std::optional<std::string> appName,
                 std::optional<std::string> appVersion);
  ~AppCoordinator() override;
  void didMake() override;

  CurrentValueSubject<bool> signedIn{false};
  const std::shared_ptr<AppConfiguration>& appConfig() const { return appConfig_; }
  const std::shared_ptr<Session>& session() const { return session_; }
  const std::shared_ptr<UserViewModel>& userViewModel() const { return userViewModel_; }
  const std::shared_ptr<SoftwareUpdateWrangler>& softwareUpdateWrangler() const { return softwareUpdateWrangler_; }

  NSStoryboard& authStoryboard();
  virtual void localizeMenuItem(NSMenuItem& item);
  virtual void localizeMainMenu();
  // The launch screen.
  void start() override;
  virtual void showSSO();
  // True when the link was taken as a sign-in (a token or a sign-in link).
  virtual bool handleZPXLink(const URL& url);
  // The link as the framework reads it: on the edition's own scheme (lower case) it is
  // read as a zpx link; the rest of the link is kept as given.
  static std::string frameworkLinkText(const URL& url, const std::string& ownScheme);
  // After 1.0 s, bindViewModel().
  virtual void startAfterLaunch();
  virtual void handleNotSignedIn();
  virtual void bindViewModel();
  virtual void showSignIn();
  virtual void showLibrary();
  virtual void promptForDefaultEPUBReader();
  virtual Task<> sendFeedback();
  virtual void toggleAutomaticUpdateChecks();
  virtual void toggleAutomaticUpdateDownloads();
  // Ends the framework's session before the application terminates.
  void terminateSession();

private:
  enum class ScreenShowing { SSO, SignIn, TOS, Library };

  void logLaunchEvent();
  void setMenuTitles();
  void setSignOutTitle(const std::string& email);
  void setUpSoftwareUpdate();
  void bindAlerts();
  bool isDefaultEPUBViewer() const;
  void makeDefaultEPUBViewer() const;
  void makeSSOLoginViewController();
  // A sign-in link arrived while an account is signed in: whether to sign it out first.
  bool confirmSignOutForToken() const;

  std::shared_ptr<AppConfiguration> appConfig_;
  std::shared_ptr<Session> session_;
  std::shared_ptr<UserViewModel> userViewModel_;
  std::shared_ptr<SoftwareUpdateWrangler> softwareUpdateWrangler_;
  std::weak_ptr<WindowController> windowController_;
  std::shared_ptr<NSStoryboard> authStoryboard_;
  std::vector<AnyCancellable> subscriptions_;
  std::optional<URL> ssoURL_;
  std::optional<ScreenShowing> screenShowing_;
  std::string brand_;
  std::string appName_;
  std::string appVersion_;
  std::shared_ptr<FileLogger> fileLogger_;
  std::unique_ptr<Dependency<UserServiceClient>> userService_;
  std::unique_ptr<Dependency<LocationsClient>> locations_;
  std::shared_ptr<SSOLoginViewController> ssoLoginVC_;
  std::unique_ptr<StorageFailureReporter> storageFailures_;
};
