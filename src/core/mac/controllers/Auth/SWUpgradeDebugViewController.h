#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class NSButton;
class NSComboBox;
class NSTextField;
class NSTextView;
class SoftwareUpdateWrangler;

// A developer panel for update checks with hand-made values: the feed, the version,
// locale and system texts and the service's application identifier make a user agent,
// and a check runs with them while the updater's lines scroll by in its console.
// Nothing it shows is kept. Scene "SWUpgradeDebugViewController" of "Auth".
class SWUpgradeDebugViewController : public NSViewController {
public:
  explicit SWUpgradeDebugViewController(const NSCoder& coder);
  ~SWUpgradeDebugViewController() override;

  // The service's application identifiers, one per edition or partner application,
  // in alphabetical order; those out of use carry the suffix " // No longer used".
  static const std::vector<std::string>& applicationIdentifiers();
  // An entry's identifier: the text before the first "/" less the one character
  // before it; an entry without "/", or beginning with one, stays whole.
  static std::string identifierOfEntry(const std::string& entry);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear() override;

  // Keeps the wrangler weakly, fills the panel from the application's values, becomes
  // the debug console and binds the buttons.
  void setSoftwareUpdateWrangler(const std::shared_ptr<SoftwareUpdateWrangler>& wrangler);
  void resetToAppSettings();
  void radioButtonChange(const std::any& sender);
  void generateUserAgent();
  void checkForUpdate();

  std::shared_ptr<NSTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<NSButton> appcastRadioButton() const { return appcastRadioButton_.get(); }
  std::shared_ptr<NSButton> tovarinProductionRadioButton() const { return tovarinProductionRadioButton_.get(); }
  std::shared_ptr<NSButton> tovarinDevelopmentRadioButton() const { return tovarinDevelopmentRadioButton_.get(); }
  std::shared_ptr<NSTextField> urlTtextField() const { return urlTtextField_.get(); }
  std::shared_ptr<BasicTextField> appVersionTextField() const { return appVersionTextField_.get(); }
  std::shared_ptr<BasicTextField> localeTextField() const { return localeTextField_.get(); }
  std::shared_ptr<BasicTextField> osVersionTextField() const { return osVersionTextField_.get(); }
  std::shared_ptr<NSTextField> jqServerLabel() const { return jqServerLabel_.get(); }
  std::shared_ptr<NSComboBox> jqIDComboBox() const { return jqIDComboBox_.get(); }
  std::shared_ptr<NSTextField> userAgentTextField() const { return userAgentTextField_.get(); }
  std::shared_ptr<BasicButton> generateButton() const { return generateButton_.get(); }
  std::shared_ptr<BasicButton> resetButton() const { return resetButton_.get(); }
  std::shared_ptr<BasicButton> checkForUpdateButton() const { return checkForUpdateButton_.get(); }
  std::shared_ptr<NSTextView> debugInfoTextView() const { return debugInfoTextView_; }

private:
  void bindButtons();
  void fillFromApplication();

  weak<NSTextField> descriptionLabel_;
  weak<NSButton> appcastRadioButton_;
  weak<NSButton> tovarinProductionRadioButton_;
  weak<NSButton> tovarinDevelopmentRadioButton_;
  weak<NSTextField> urlTtextField_;
  weak<BasicTextField> appVersionTextField_;
  weak<BasicTextField> localeTextField_;
  weak<BasicTextField> osVersionTextField_;
  weak<NSTextField> jqServerLabel_;
  weak<NSComboBox> jqIDComboBox_;
  weak<NSTextField> userAgentTextField_;
  weak<BasicButton> generateButton_;
  weak<BasicButton> resetButton_;
  weak<BasicButton> checkForUpdateButton_;
  std::shared_ptr<NSTextView> debugInfoTextView_;
  std::weak_ptr<SoftwareUpdateWrangler> softwareUpdateWrangler_;
  Cancellables subscriptions_;
};
