#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicBox;
class BasicButton;
class BasicView;
class CheckmarkButton;
class NSTextField;

// A second developer panel, titled "Developer Options": the application's version, a
// user box with a sign-out button, the store and study-question check boxes and five
// buttons. It is laid out and styled only: no button is connected to anything, and a
// check box changes no more than its own look. No menu or window presents it. Main
// thread.
class UserDeveloperOptionsViewController : public NSViewController {
public:
  explicit UserDeveloperOptionsViewController(const NSCoder& coder);
  ~UserDeveloperOptionsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> appVersionLabel() const { return appVersionLabel_.get(); }
  std::shared_ptr<NSTextField> lexivaneVersionLabel() const { return lexivaneVersionLabel_.get(); }
  std::shared_ptr<NSTextField> serverLabel() const { return serverLabel_.get(); }
  std::shared_ptr<BasicBox> userBox() const { return userBox_.get(); }
  std::shared_ptr<NSTextField> userLabel() const { return userLabel_.get(); }
  std::shared_ptr<BasicButton> signOutButton() const { return signOutButton_.get(); }
  std::shared_ptr<CheckmarkButton> storeEnabledButton() const { return storeEnabledButton_.get(); }
  std::shared_ptr<CheckmarkButton> askwynEnabledButton() const { return askwynEnabledButton_.get(); }
  std::shared_ptr<BasicButton> swUpgradeButton() const { return swUpgradeButton_.get(); }
  std::shared_ptr<BasicButton> generateTestCrashButton() const { return generateTestCrashButton_.get(); }
  std::shared_ptr<BasicButton> startAsNewUserButton() const { return startAsNewUserButton_.get(); }
  std::shared_ptr<BasicButton> clearOnBoardingButton() const { return clearOnBoardingButton_.get(); }
  std::shared_ptr<BasicButton> clearAskwynOnBoardingButton() const { return clearAskwynOnBoardingButton_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> appVersionLabel_;
  weak<NSTextField> lexivaneVersionLabel_;
  weak<NSTextField> serverLabel_;
  weak<BasicBox> userBox_;
  weak<NSTextField> userLabel_;
  weak<BasicButton> signOutButton_;
  weak<CheckmarkButton> storeEnabledButton_;
  weak<CheckmarkButton> askwynEnabledButton_;
  weak<BasicButton> swUpgradeButton_;
  weak<BasicButton> generateTestCrashButton_;
  weak<BasicButton> startAsNewUserButton_;
  weak<BasicButton> clearOnBoardingButton_;
  weak<BasicButton> clearAskwynOnBoardingButton_;
};
