#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <vector>

class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class HelpAndOnboardingCoordinator;
class NSMutableParagraphStyle;

// The what's-new page of read aloud: a heading, an introduction, three illustrated
// points and "Got It", which hands the keyboard to the reader's menu button through
// its presenter. Scene "ReadAloudOnboardingViewController" of the "ReadAloud"
// storyboard. Main thread.
class ReadAloudOnboardingViewController : public NSViewController {
public:
  explicit ReadAloudOnboardingViewController(const NSCoder& coder);
  ~ReadAloudOnboardingViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  virtual void bindOkButton();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BasicImageView> settingsImageView() const { return settingsImageView_.get(); }
  std::shared_ptr<BasicTextField> settingsLabel() const { return settingsLabel_.get(); }
  std::shared_ptr<BasicImageView> voiceImageView() const { return voiceImageView_.get(); }
  std::shared_ptr<BasicTextField> voiceLabel() const { return voiceLabel_.get(); }
  std::shared_ptr<BasicImageView> moveImageView() const { return moveImageView_.get(); }
  std::shared_ptr<BasicTextField> moveLabel() const { return moveLabel_.get(); }
  std::shared_ptr<BasicButton> okButton() const { return okButton_.get(); }

  std::weak_ptr<HelpAndOnboardingCoordinator> helpAndOnboardingCoordinator;

private:
  void layOutPoints();

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> titleLabel_;
  weak<BasicTextField> descriptionLabel_;
  weak<BasicImageView> settingsImageView_;
  weak<BasicTextField> settingsLabel_;
  weak<BasicImageView> voiceImageView_;
  weak<BasicTextField> voiceLabel_;
  weak<BasicImageView> moveImageView_;
  weak<BasicTextField> moveLabel_;
  weak<BasicButton> okButton_;
  std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle_;
  std::vector<AnyCancellable> subscriptions_;
};
