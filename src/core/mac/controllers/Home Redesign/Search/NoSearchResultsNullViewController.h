#pragma once

#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class BasicImageView;
class BasicTextField;
class BasicView;
class BigButton;
class NSLayoutConstraint;
class NSMutableParagraphStyle;

// The screen of a library search that found nothing: it names the query, suggests
// another spelling and offers the edition's store. A press anywhere on its views counts
// as a press of the store button, shown or not.
class NoSearchResultsNullViewController : public AccessibilityHiddenViewController {
public:
  explicit NoSearchResultsNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  // `shopNowEnabled` shows the store button; `tovarinStore` picks its title.
  virtual void configure(const std::string& query, bool shopNowEnabled, bool tovarinStore);
  virtual void bindPresses();

  const PassthroughSubject<void>& buttonPressed() const { return buttonPressed_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicImageView> imageView() const { return imageView_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel2() const { return descriptionLabel2_.get(); }
  std::shared_ptr<BigButton> actionButton() const { return actionButton_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicImageView> imageView_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> descriptionLabel_;
  weak<BasicTextField> descriptionLabel2_;
  weak<BigButton> actionButton_;
  weak<NSLayoutConstraint> actionButtonWidthConstraint_;
  weak<NSLayoutConstraint> actionButtonHeightConstraint_;
  PassthroughSubject<void> buttonPressed_;
  Cancellables subscriptions_;
  std::shared_ptr<NSMutableParagraphStyle> centeredParagraphStyle_;
};
