#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQVestibraMethodEnum.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>

class AppCoordinator;
class NSStoryboard;
class PopupWindows;
class RotorHandlerProtocol;
class UserViewModel;
class WebLoginViewController;
class WindowController;
struct LocationsClient;
template <class Client>
class Dependency;

// The sign-in screen's coordinator: builds the screen, hands it to the window manager
// as the main window's content, keeps it, and answers its back button. Main thread.
class AuthCoordinator : public Coordinator, public std::enable_shared_from_this<AuthCoordinator> {
public:
  AuthCoordinator(const std::shared_ptr<WindowController>& windowController,
                  const std::shared_ptr<RotorHandlerProtocol>& rotorHandlerDelegate,
                  const std::shared_ptr<AppCoordinator>& appCoordinator, bool isDevServer,
                  JQVestibraMethodEnum vestibraMethod, bool mathJaxBeta, std::string lexivaneVersion,
                  std::string appName, std::string signInLogo, std::string brand, std::string urlScheme,
                  const std::shared_ptr<UserViewModel>& userViewModel);
  ~AuthCoordinator() override;

  void start() override;
  // Cancels a running web sign-in of the user view model.
  void cancelSignIn();
  // Asks whether to quit; declined, the browser sign-in starts over from the status.
  void backButtonPressed();
  std::shared_ptr<WebLoginViewController> makeLoginViewController();
  NSStoryboard& authStoryboard();

  std::weak_ptr<WindowController> windowController;
  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate;
  std::weak_ptr<AppCoordinator> appCoordinator;
  std::weak_ptr<UserViewModel> userViewModel;
  const bool isDevServer;
  const JQVestibraMethodEnum vestibraMethod;
  const bool mathJaxBeta;
  const std::string lexivaneVersion;
  const std::string appName;
  const std::string signInLogo;
  const std::string brand;
  const std::string urlScheme;

  std::shared_ptr<PopupWindows> currentPopup;
  Cancellables subscriptions;
  std::shared_ptr<WebLoginViewController> webLoginViewController;

private:
  std::unique_ptr<Dependency<LocationsClient>> locations_;
  std::shared_ptr<NSStoryboard> authStoryboard_;
};
