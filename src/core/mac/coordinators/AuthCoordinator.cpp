#include "core/mac/coordinators/AuthCoordinator.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

// Stands where the web sign-in will be: the edition's sign-in logo above a line saying
// what the screen is for.
class SignInPlaceholderViewController : public NSViewController {
public:
  explicit SignInPlaceholderViewController(std::string logo) : logo_(std::move(logo)) {}

protected:
  void loadView() override
  {
    auto root = make<BasicView>(NSRect{0, 0, 480, 320});
    auto logo = make<NSImageView>(NSRect{0, 0, 240, 120});
    logo->setImage(NSImage::imageNamed(logo_));
    logo->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto label = NSTextField::labelWithString(NSLocalizedString("Sign In"));
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(logo);
    root->addSubview(label);
    NSLayoutConstraint::activate({logo->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                  logo->centerYAnchor().constraintEqualTo(root->centerYAnchor(), -20),
                                  logo->widthAnchor().constraintEqualToConstant(240),
                                  logo->heightAnchor().constraintEqualToConstant(120),
                                  label->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                  label->topAnchor().constraintEqualTo(logo->bottomAnchor(), 16)});
    setView(root);
  }

private:
  std::string logo_;
};

} // namespace

AuthCoordinator::AuthCoordinator(const std::shared_ptr<WindowController>& windowController,
                                 const std::shared_ptr<RotorHandlerProtocol>& rotorHandlerDelegate,
                                 const std::shared_ptr<AppCoordinator>& appCoordinator, bool isDevServer,
                                 JQVestibraMethodEnum vestibraMethod, bool mathJaxBeta, std::string lexivaneVersion,
                                 std::string appName, std::string signInLogo, std::string brand,
                                 std::string urlScheme, const std::shared_ptr<UserViewModel>& userViewModel)
    : windowController(windowController), rotorHandlerDelegate(rotorHandlerDelegate), appCoordinator(appCoordinator),
      userViewModel(userViewModel), isDevServer(isDevServer), vestibraMethod(vestibraMethod), mathJaxBeta(mathJaxBeta),
      lexivaneVersion(std::move(lexivaneVersion)), appName(std::move(appName)), signInLogo(std::move(signInLogo)),
      brand(std::move(brand)), urlScheme(std::move(urlScheme))
{
}

void AuthCoordinator::start()
{
  assertMainThread();
  signInViewController_ = make<SignInPlaceholderViewController>(signInLogo);
  if (auto manager = windowController.lock())
    manager->setMainContent(signInViewController_);
}

void AuthCoordinator::cancelSignIn()
{
  if (auto user = userViewModel.lock())
    user->cancelWebAuthSession();
}
