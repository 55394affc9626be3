#pragma once

#include "core/mac/controllers/About/AboutViewModel.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

template <class Client>
class Dependency;
struct LocationsClient;
class AboutCoordinator;
class BasicButton;
class BasicImageView;
class NSTextField;

// The About window's content: the application's icon, name and version, the reading
// framework's version, the rights line and four links. A pressed link reaches the view
// model as a selected row and comes back as the chosen page, which the coordinator
// opens. The links carry their addresses in their titles as the locations client
// yields them. Scene "AboutViewController" of "About". Main thread.
class AboutViewController : public NSViewController, public PopupsViewController {
public:
  explicit AboutViewController(const NSCoder& coder);
  ~AboutViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override { popupDelegate_ = delegate; }

  // Once, after the view has loaded and before the window shows.
  void configure(const std::shared_ptr<AboutViewModel>& viewModel, const std::weak_ptr<AboutCoordinator>& delegate,
                 const std::string& appName, const std::string& lexivaneVersion, const std::string& iconName);
  void showAppIcon(const std::string& name);
  // Gives each link button whose address arrives its linked title, one after the other.
  Task<> updateLinkTitles();
  void itemPressed(long row);
  void handleSelection(std::optional<AboutOptions> option);

  std::shared_ptr<BasicImageView> appIcon() const { return appIcon_.get(); }
  std::shared_ptr<NSTextField> appNameTextField() const { return appNameTextField_.get(); }
  std::shared_ptr<NSTextField> appVersion() const { return appVersion_.get(); }
  std::shared_ptr<NSTextField> lxVersion() const { return lxVersion_.get(); }
  std::shared_ptr<NSTextField> copyRight() const { return copyRight_.get(); }
  std::shared_ptr<BasicButton> tosButton() const { return tosButton_.get(); }
  std::shared_ptr<BasicButton> privacyButton() const { return privacyButton_.get(); }
  std::shared_ptr<BasicButton> cookiesButton() const { return cookiesButton_.get(); }
  std::shared_ptr<BasicButton> acknowledgementsButton() const { return acknowledgementsButton_.get(); }
  std::shared_ptr<BasicButton> developerOptionsButton() const { return developerOptionsButton_.get(); }
  std::shared_ptr<AboutViewModel> aboutViewModel() const { return aboutViewModel_; }
  std::shared_ptr<AboutCoordinator> aboutVCDelegate() const { return aboutVCDelegate_.lock(); }
  const std::vector<AboutItem>& aboutItems() const { return aboutItems_; }
  std::shared_ptr<PopupsProtocol> popupDelegate() const { return popupDelegate_.lock(); }
  const std::string& appName() const { return appName_; }

private:
  void bindButtons();
  void configureButtons();
  void bindViewModel();
  // The four link buttons in the order of the items.
  std::vector<std::shared_ptr<BasicButton>> linkButtons() const;

  std::unique_ptr<Dependency<LocationsClient>> locations_;
  weak<BasicImageView> appIcon_;
  weak<NSTextField> appNameTextField_;
  weak<NSTextField> appVersion_;
  weak<NSTextField> lxVersion_;
  weak<NSTextField> copyRight_;
  weak<BasicButton> tosButton_;
  weak<BasicButton> privacyButton_;
  weak<BasicButton> cookiesButton_;
  weak<BasicButton> acknowledgementsButton_;
  weak<BasicButton> developerOptionsButton_;
  std::shared_ptr<AboutViewModel> aboutViewModel_;
  std::weak_ptr<AboutCoordinator> aboutVCDelegate_;
  std::vector<AboutItem> aboutItems_;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  Cancellables subscriptions_;
  std::string appName_;
};
