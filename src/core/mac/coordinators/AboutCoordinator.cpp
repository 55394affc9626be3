#include "core/mac/coordinators/AboutCoordinator.h"

#include "core/mac/controllers/About/AboutViewModel.h"
#include "platform/foundation/MainThread.h"

AboutCoordinator::AboutCoordinator(std::shared_ptr<AboutViewModel> aboutViewModel,
                                   const std::shared_ptr<WindowController>& windowController, std::string appName,
                                   std::string brand, std::string lexivaneVersion, std::string signInLogoAbout)
    : aboutViewModel(std::move(aboutViewModel)), windowController(windowController), appName(std::move(appName)),
      brand(std::move(brand)), lexivaneVersion(std::move(lexivaneVersion)),
      signInLogoAbout(std::move(signInLogoAbout))
{
}

void AboutCoordinator::start()
{
  assertMainThread();
  ++startCount_;
}
