#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>

template <class Client>
class Dependency;
struct LocationsClient;
class AboutViewController;
class AboutViewModel;
class NSStoryboard;
class PopupWindows;
class WindowController;

// The About window: builds its content from the "About" storyboard once, shows it in a
// modal popup titled "About <brand>" at every start(), and opens the page behind each
// of its links in the desktop browser. The window controller makes a new coordinator
// for every About command. Main thread.
class AboutCoordinator : public Coordinator, public std::enable_shared_from_this<AboutCoordinator> {
public:
  AboutCoordinator(std::shared_ptr<AboutViewModel> aboutViewModel,
                   const std::shared_ptr<WindowController>& windowController, std::string appName, std::string brand,
                   std::string lexivaneVersion, std::string signInLogoAbout);
  ~AboutCoordinator() override;

  // Shows the window; returns once it has closed.
  void start() override;

  // Each opens its page when the locations client yields an address that makes a URL;
  // otherwise nothing opens and nothing is shown.
  Task<> openTermsOfUse();
  Task<> openPrivacyPolicy();
  Task<> openCookiePolicy();
  // The bundled "Acknowledgements.html", without asking the locations client.
  void openAcknowledgements();

  const std::shared_ptr<AboutViewModel> aboutViewModel;
  std::weak_ptr<WindowController> windowController;
  const std::string appName;
  const std::string brand;
  const std::string lexivaneVersion;
  const std::string signInLogoAbout;

  // Made at the first start().
  std::shared_ptr<AboutViewController> aboutViewController() const { return aboutViewController_; }
  std::shared_ptr<PopupWindows> aboutPopup() const { return aboutPopup_; }

private:
  NSStoryboard& aboutStoryboard();
  const std::shared_ptr<AboutViewController>& viewController();

  std::unique_ptr<Dependency<LocationsClient>> locations_;
  std::shared_ptr<NSStoryboard> aboutStoryboard_;
  std::shared_ptr<AboutViewController> aboutViewController_;
  std::shared_ptr<PopupWindows> aboutPopup_;
  Cancellables subscriptions_;
};
