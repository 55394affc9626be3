#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class BasicImageView;
class BasicTextField;
class BasicView;
class BigButton;
class HelpAndOnboardingCoordinator;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class ScrollWheelView;

// The one-time panel for the first side-loaded book read on this device: a card with a
// heading, a note, a picture, the instructions and "Get Started!", on a dark backdrop.
// It only reports the size it needs and hands the button's press to its presenter.
// Scene "SideloadingOnboardingViewController" of the "OnBoarding" storyboard.
class SideloadingOnboardingViewController : public NSViewController {
public:
  static constexpr CGFloat panelWidth = 480;
  static constexpr CGFloat descriptionWidth = 432;

  explicit SideloadingOnboardingViewController(const NSCoder& coder);
  ~SideloadingOnboardingViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // The popup window's size: 480 wide, the card's height without the instructions plus
  // the instructions' height.
  virtual NSSize fitDescription();
  virtual void bindControls();

  // The presenter, set by it before the panel shows; the button's press goes to it.
  std::weak_ptr<HelpAndOnboardingCoordinator> helpAndOnboardingCoordinator;

  std::shared_ptr<ScrollWheelView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> noteLabel() const { return noteLabel_.get(); }
  std::shared_ptr<BasicImageView> imageView() const { return imageView_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> descriptionLabelHeightConstraint() const
  {
    return descriptionLabelHeightConstraint_.get();
  }
  std::shared_ptr<BigButton> closeButton() const { return closeButton_.get(); }

private:
  std::shared_ptr<ScrollWheelView> theView_;
  weak<BasicView> innerView_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> noteLabel_;
  weak<BasicImageView> imageView_;
  weak<BasicTextField> descriptionLabel_;
  weak<NSLayoutConstraint> descriptionLabelHeightConstraint_;
  weak<BigButton> closeButton_;
  weak<NSLayoutConstraint> closeButtonWidthConstraint_;
  weak<NSLayoutConstraint> closeButtonHeightConstraint_;
  const std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle_;
  Cancellables subscriptions_;
};
