#include "core/mac/coordinators/AuthCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/PresentFatalError.h"
#include "core/mac/controllers/Auth/WebLoginViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"

AuthCoordinator::AuthCoordinator(const std::shared_ptr<WindowController>& windowController,
                                 const std::shared_ptr<RotorHandlerProtocol>& rotorHandlerDelegate,
                                 const std::shared_ptr<AppCoordinator>& appCoordinator, bool isDevServer,
                                 JQVestibraMethodEnum vestibraMethod, bool mathJaxBeta, std::string lexivaneVersion,
                                 std::string appName, std::string signInLogo, std::string brand,
                                 std::string urlScheme, const std::shared_ptr<UserViewModel>& userViewModel)
    : windowController(windowController), rotorHandlerDelegate(rotorHandlerDelegate), appCoordinator(appCoordinator),
      userViewModel(userViewModel), isDevServer(isDevServer), vestibraMethod(vestibraMethod), mathJaxBeta(mathJaxBeta),
      lexivaneVersion(std::move(lexivaneVersion)), appName(std::move(appName)), signInLogo(std::move(signInLogo)),
      brand(std::move(brand)), urlScheme(std::move(urlScheme)),
      locations_(std::make_unique<Dependency<LocationsClient>>(__FILE__, __LINE__))
{
}

AuthCoordinator::~AuthCoordinator() = default;

NSStoryboard& AuthCoordinator::authStoryboard()
{
  if (!authStoryboard_)
    authStoryboard_ = make<NSStoryboard>("Auth");
  return *authStoryboard_;
}

void AuthCoordinator::start()
{
  assertMainThread("AuthCoordinator.start");
  logDebug("AuthCoordinator:start() - loading web login window");
  webLoginViewController = makeLoginViewController();
  if (!webLoginViewController)
    presentFatalError("Fatal Error", "Can't create views");
  if (auto manager = windowController.lock())
    manager->setMainContent(webLoginViewController);
}

std::shared_ptr<WebLoginViewController> AuthCoordinator::makeLoginViewController()
{
  auto screen = instantiateControllerOrFail<WebLoginViewController>(authStoryboard());
  screen->userViewModel = userViewModel;
  screen->authCoordinator = weak_from_this();
  screen->loadViewIfNeeded();
  return screen;
}

void AuthCoordinator::cancelSignIn()
{
  if (auto user = userViewModel.lock())
    user->cancelWebAuthSession();
}

void AuthCoordinator::backButtonPressed()
{
  assertMainThread("AuthCoordinator.backButtonPressed");
  if (auto manager = windowController.lock(); manager && manager->confirmQuit())
    manager->handleApplicationClose(false);
  cancelSignIn();
  if (webLoginViewController)
    webLoginViewController->observeLoginStatus();
}
