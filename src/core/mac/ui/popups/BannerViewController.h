#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <string>

class BackgroundImageView;
class BasicTextField;
class BasicView;
class BigButton;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;

// A wide promotion of the home screen: a picture under a black tint, a white heading
// (with or without a line of description) and one large button. It does not know
// what a press does: any press on it, button, picture or text, sends `pressed`.
// Scene "BannerViewController" of the "Home" storyboard.
class BannerViewController : public NSViewController {
public:
  explicit BannerViewController(const NSCoder& coder);
  ~BannerViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  // The picture view is as high as the picture drawn to fit it.
  void viewWillLayout() override;

  // An absent description shows the heading alone; an empty one keeps two labels.
  void configure(const std::string& header, const std::optional<std::string>& descriptionString,
                 const std::shared_ptr<NSImage>& backgroundImage, const std::string& buttonLabel,
                 const std::string& buttonToolTip);
  void setupBackgroundTint();
  void bindEvents();

  // Once per press; owners' subscriptions outlive reconfiguration.
  const PassthroughSubject<void>& pressed() const { return pressed_; }
  // Keyboard focus entered (true) or left the button or the banner.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> backgroundTintView() const { return backgroundTintView_.get(); }
  std::shared_ptr<BackgroundImageView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewHeightConstraint() const { return innerViewHeightConstraint_.get(); }
  std::shared_ptr<BasicTextField> justHeaderLabel() const { return justHeaderLabel_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BigButton> storeButton() const { return storeButton_.get(); }
  const std::string& buttonLabel() const { return buttonLabel_; }

private:
  void fitPictureHeight();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> backgroundTintView_;
  weak<BackgroundImageView> innerView_;
  weak<NSLayoutConstraint> innerViewHeightConstraint_;
  weak<BasicTextField> justHeaderLabel_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> descriptionLabel_;
  weak<BigButton> storeButton_;
  weak<NSLayoutConstraint> storeButtonWidthConstraint_;
  weak<NSLayoutConstraint> storeButtonHeightConstraint_;
  PassthroughSubject<bool> focusChange_;
  Cancellables subscriptions_;
  std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  PassthroughSubject<void> pressed_;
  std::shared_ptr<NSImage> backgroundImage_;
  std::string buttonLabel_;
};
