#pragma once

#include "core/shared/viewmodels/LanguageItem.h"
#include "core/shared/viewmodels/VoiceListSection.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicPopupButton;
class BasicTextField;
class BasicView;
class NSLayoutConstraint;
class NSMenuItem;
class ReaderViewModel;

// The Voice page of the read-aloud settings: a language menu and a voice menu built
// from the read-aloud view model's lists (voices grouped under disabled headers),
// kept in step with its choices, and a button to the system's spoken-content
// settings. The lists are rebuilt each time the application becomes active, so voices
// installed meanwhile appear. Scene "VoiceViewController" of the "ReadAloud"
// storyboard. Main thread.
class VoiceViewController : public NSViewController {
public:
  static constexpr const char* speechSettingsPath = "/System/Library/PreferencePanes/UniversalAccessPref.prefPane";
  static constexpr CGFloat pageWidth = 360;
  static constexpr CGFloat pageHeight = 236;

  explicit VoiceViewController(const NSCoder& coder);
  ~VoiceViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;

  virtual void voiceSelected(const std::any& sender);
  virtual void languageSelected(const std::any& sender);
  virtual void updateTipHeight(CGFloat width);
  virtual void bindSettingsButton();
  virtual void openSpeechSettings();
  virtual void buildVoiceMenu(const std::vector<VoiceListSection>& sections);
  virtual void selectVoice(const std::string& identifier);
  virtual void selectLanguage(const std::string& code);
  virtual void buildLanguageMenu(const std::vector<LanguageItem>& languages);
  virtual std::shared_ptr<NSMenuItem> makeSectionHeaderItem(const std::string& title);
  // The voice's name (else its identifier's last part) with "(Enhanced)" or
  // "(Premium)" unless it already ends so.
  virtual std::string voiceMenuTitle(const AVSpeechSynthesisVoice& voice);
  virtual void bindLists();
  virtual void populate(const std::shared_ptr<ReaderViewModel>& readerViewModel);
  virtual void unbind();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> languageLabel() const { return languageLabel_.get(); }
  std::shared_ptr<BasicPopupButton> languagePopup() const { return languagePopup_.get(); }
  std::shared_ptr<BasicTextField> voiceLabel() const { return voiceLabel_.get(); }
  std::shared_ptr<BasicPopupButton> voicePopup() const { return voicePopup_.get(); }
  std::shared_ptr<BasicButton> allVoiceSettingsButton() const { return allVoiceSettingsButton_.get(); }
  std::shared_ptr<BasicTextField> tipTextField() const { return tipTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> tipTextFieldHeightConstraint() const { return tipTextFieldHeightConstraint_.get(); }
  bool observesActivation() const { return becameActiveObserver_.has_value(); }

private:
  std::weak_ptr<VoiceViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> languageLabel_;
  weak<BasicPopupButton> languagePopup_;
  weak<BasicTextField> voiceLabel_;
  weak<BasicPopupButton> voicePopup_;
  weak<BasicButton> allVoiceSettingsButton_;
  weak<BasicTextField> tipTextField_;
  weak<NSLayoutConstraint> tipTextFieldHeightConstraint_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::vector<AnyCancellable> subscriptions_;
  std::optional<NotificationCenter::Token> becameActiveObserver_;
};
