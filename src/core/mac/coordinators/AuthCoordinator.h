#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/JQVestibraMethodEnum.h"

#include <memory>
#include <string>

class AppCoordinator;
class NSViewController;
class RotorHandlerProtocol;
class UserViewModel;
class WindowController;

// The sign-in screen's coordinator. An early form: start() puts a placeholder sign-in
// screen into the main window until the web sign-in is built.
class AuthCoordinator : public Coordinator {
public:
  AuthCoordinator(const std::shared_ptr<WindowController>& windowController,
                  const std::shared_ptr<RotorHandlerProtocol>& rotorHandlerDelegate,
                  const std::shared_ptr<AppCoordinator>& appCoordinator, bool isDevServer,
                  JQVestibraMethodEnum vestibraMethod, bool mathJaxBeta, std::string lexivaneVersion,
                  std::string appName, std::string signInLogo, std::string brand, std::string urlScheme,
                  const std::shared_ptr<UserViewModel>& userViewModel);

  void start() override;
  // Cancels a running web sign-in of the user view model.
  void cancelSignIn();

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

private:
  std::shared_ptr<NSViewController> signInViewController_;
};
