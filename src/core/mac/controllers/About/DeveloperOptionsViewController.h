#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <memory>
#include <string>

class AuthCoordinator;
class BasicButton;
class BasicView;
class NSBox;
class NSStoryboard;
class NSTextField;
class PopupWindows;
class SoftwareUpdateWrangler;

// A developer panel: the login server, the web sign-in method and the MathJax version
// for the next start. "Apply and Exit" writes the groups that differ from the initial
// values into the user defaults as one-character texts ("JQLoginServer",
// "JQVestibraMethod", "JQWhichMathJax") and starts the application anew. It also opens
// the software-update debug panel. No menu or window of the application presents it.
// Main thread.
class DeveloperOptionsViewController : public NSViewController {
public:
  explicit DeveloperOptionsViewController(const NSCoder& coder);
  ~DeveloperOptionsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Enabled while a group's value differs from its initial value.
  void updateApplyButton();
  void applyAndExit();
  // Starts the running executable anew, without arguments, and ends this instance.
  void relaunch();
  void showSoftwareUpdateDebug();
  NSStoryboard& authStoryboard();

  // The groups' values as the buttons show them: "0" or "1"; the sign-in method also
  // "2" for the platform's default.
  std::string serverValue() const;
  std::string vestibraMethodValue() const;
  std::string mathJaxValue() const;

  // What a presenter sets before the view loads.
  std::string initialServer = "0";
  std::string initialVestibraMethod = "0";
  std::string initialMathJax = "0";
  std::string appName;
  std::weak_ptr<SoftwareUpdateWrangler> softwareUpdateWrangler;
  std::weak_ptr<AuthCoordinator> autoCoordinatorDelegate;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> appVersionLabel() const { return appVersionLabel_.get(); }
  std::shared_ptr<NSTextField> lexivaneVersionLabel() const { return lexivaneVersionLabel_.get(); }
  std::shared_ptr<BasicButton> swUpgradeButton() const { return swUpgradeButton_.get(); }
  std::shared_ptr<NSBox> serverBox() const { return serverBox_.get(); }
  std::shared_ptr<BasicButton> productionButton() const { return productionButton_.get(); }
  std::shared_ptr<BasicButton> developmentButton() const { return developmentButton_.get(); }
  std::shared_ptr<NSBox> vestibraMethodBox() const { return vestibraMethodBox_.get(); }
  std::shared_ptr<BasicButton> ssoButton() const { return ssoButton_.get(); }
  std::shared_ptr<BasicButton> jwtButton() const { return jwtButton_.get(); }
  std::shared_ptr<BasicButton> platformButton() const { return platformButton_.get(); }
  std::shared_ptr<NSBox> mathJaxVersionBox() const { return mathJaxVersionBox_.get(); }
  std::shared_ptr<BasicButton> mathJaxProductionButton() const { return mathJaxProductionButton_.get(); }
  std::shared_ptr<BasicButton> mathJaxBetaButton() const { return mathJaxBetaButton_.get(); }
  std::shared_ptr<BasicButton> applyButton() const { return applyButton_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<PopupWindows> currentPopup() const { return currentPopup_; }

private:
  void cancel();
  // A radio group keeps the pressed button on and turns its other buttons off.
  void selectRadio(std::size_t index);
  std::vector<std::shared_ptr<BasicButton>> radioButtons() const;

  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> appVersionLabel_;
  weak<NSTextField> lexivaneVersionLabel_;
  weak<BasicButton> swUpgradeButton_;
  weak<NSBox> serverBox_;
  weak<BasicButton> productionButton_;
  weak<BasicButton> developmentButton_;
  weak<NSBox> vestibraMethodBox_;
  weak<BasicButton> ssoButton_;
  weak<BasicButton> jwtButton_;
  weak<BasicButton> platformButton_;
  weak<NSBox> mathJaxVersionBox_;
  weak<BasicButton> mathJaxProductionButton_;
  weak<BasicButton> mathJaxBetaButton_;
  weak<BasicButton> applyButton_;
  weak<BasicButton> cancelButton_;
  std::shared_ptr<NSStoryboard> authStoryboard_;
  Cancellables subscriptions_;
  std::shared_ptr<PopupWindows> currentPopup_;
};
