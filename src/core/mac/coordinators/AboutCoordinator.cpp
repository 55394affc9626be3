#include "core/mac/coordinators/AboutCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/About/AboutViewController.h"
#include "core/mac/controllers/About/AboutViewModel.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/URL.h"
#include "platform/logging/LogDebug.h"

namespace {

// Keeps nothing of the coordinator across its one suspension.
Task<> openPage(LocationsClient::Endpoint endpoint)
{
  const auto address = co_await endpoint();
  if (!address)
    co_return;
  if (const auto url = URL::parse(*address))
    NSWorkspace::shared().open(*url);
}

} // namespace

AboutCoordinator::AboutCoordinator(std::shared_ptr<AboutViewModel> aboutViewModel,
                                   const std::shared_ptr<WindowController>& windowController, std::string appName,
                                   std::string brand, std::string lexivaneVersion, std::string signInLogoAbout)
    : aboutViewModel(std::move(aboutViewModel)), windowController(windowController), appName(std::move(appName)),
      brand(std::move(brand)), lexivaneVersion(std::move(lexivaneVersion)),
      signInLogoAbout(std::move(signInLogoAbout)),
      locations_(std::make_unique<Dependency<LocationsClient>>(__FILE__, __LINE__))
{
}

AboutCoordinator::~AboutCoordinator() = default;

NSStoryboard& AboutCoordinator::aboutStoryboard()
{
  if (!aboutStoryboard_)
    aboutStoryboard_ = std::make_shared<NSStoryboard>("About");
  return *aboutStoryboard_;
}

const std::shared_ptr<AboutViewController>& AboutCoordinator::viewController()
{
  if (!aboutViewController_) {
    auto controller = instantiateControllerOrFail<AboutViewController>(aboutStoryboard());
    controller->loadViewIfNeeded();
    controller->configure(aboutViewModel, weak_from_this(), appName, lexivaneVersion, signInLogoAbout);
    aboutViewController_ = std::move(controller);
  }
  return aboutViewController_;
}

void AboutCoordinator::start()
{
  assertMainThread("AboutCoordinator.start");
  if (aboutPopup_)
    aboutPopup_->close();
  const auto& controller = viewController();
  const auto title = String::format(NSLocalizedString("About %@"), brand);
  aboutPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::modal, controller, title, nullptr, nullptr, nullptr,
                                               paletteThemeColor6B(), paletteThemeColor6A());
  // Held for the modal run: a link's task may replace the window controller's child.
  const auto popup = aboutPopup_;
  popup->show();
}

Task<> AboutCoordinator::openTermsOfUse()
{
  assertMainThread("AboutCoordinator.openTermsOfUse");
  return openPage((*locations_)().getTermsOfServiceUrl);
}

Task<> AboutCoordinator::openPrivacyPolicy()
{
  assertMainThread("AboutCoordinator.openPrivacyPolicy");
  return openPage((*locations_)().getPrivacyPolicyUrl);
}

Task<> AboutCoordinator::openCookiePolicy()
{
  assertMainThread("AboutCoordinator.openCookiePolicy");
  return openPage((*locations_)().getCookiesUrl);
}

void AboutCoordinator::openAcknowledgements()
{
  assertMainThread("AboutCoordinator.openAcknowledgements");
  if (const auto url = Bundle::main().url("Acknowledgements", "html"))
    NSWorkspace::shared().open(*url);
  else
    logDebug("AboutCoordinator:openAcknowledgements - Acknowledgements.html is missing from the bundle");
}
