#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class AskwynCoordinator;
class BasicBox;
class BasicImageView;
class BasicTextField;
class BasicView;
class NSLayoutConstraint;
class TintedImageButton;
class TintedImageView;

// The margin's one-time help card of the study questions: "POWER FEATURE", the
// description and three hints, and a close button that has the book remember it was
// seen. Takes no keyboard focus. Scene "AskwynGutterCardViewController" of "Askwyn".
class AskwynGutterCardViewController : public NSViewController {
public:
  explicit AskwynGutterCardViewController(const NSCoder& coder);
  ~AskwynGutterCardViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindActions();
  // Measures each text for the card area's width and sizes the card to them.
  virtual void layout(CGFloat forWidth);

  std::weak_ptr<AskwynCoordinator> askwynCoordinator;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> innerBox() const { return innerBox_.get(); }
  std::shared_ptr<BasicImageView> starImageView() const { return starImageView_.get(); }
  std::shared_ptr<BasicTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> headerTextFieldHeightConstraint() const
  {
    return headerTextFieldHeightConstraint_;
  }
  std::shared_ptr<TintedImageButton> closeButton() const { return closeButton_.get(); }
  std::shared_ptr<BasicTextField> descriptionTextField() const { return descriptionTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> descriptionTextFieldHeightConstraint() const
  {
    return descriptionTextFieldHeightConstraint_;
  }
  std::shared_ptr<TintedImageView> dotImageView(int hint) const { return dots_[hint - 1].get(); }
  std::shared_ptr<BasicTextField> hintTextField(int hint) const { return hints_[hint - 1].get(); }
  std::shared_ptr<NSLayoutConstraint> hintTextFieldHeightConstraint(int hint) const
  {
    return hintHeights_[hint - 1];
  }

private:
  std::weak_ptr<AskwynGutterCardViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> innerBox_;
  weak<BasicView> innerView_;
  weak<BasicImageView> starImageView_;
  weak<BasicTextField> headerTextField_;
  // The measured heights the card lays its texts out with.
  std::shared_ptr<NSLayoutConstraint> headerTextFieldHeightConstraint_;
  weak<TintedImageButton> closeButton_;
  weak<BasicTextField> descriptionTextField_;
  std::shared_ptr<NSLayoutConstraint> descriptionTextFieldHeightConstraint_;
  weak<TintedImageView> dots_[3];
  weak<BasicTextField> hints_[3];
  std::shared_ptr<NSLayoutConstraint> hintHeights_[3];
  Cancellables subscriptions_;
};
