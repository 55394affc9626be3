#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;

// The one- or two-answer question sheet: an image, a bold title, the question and an
// OK button, with a cancel button before it when there is a second answer. One
// controller serves one question: made from the "Common" storyboard, filled once,
// shown once. Its answer is `confirmed`: none until a button is pressed, then true
// for OK and false for cancel; either press closes the sheet.
class AskQuestionViewController : public NSViewController, public PopupsViewController {
public:
  explicit AskQuestionViewController(const NSCoder& coder);
  ~AskQuestionViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;

  // Fills the loaded sheet. No falseChoice hides the cancel button; no overrideImage
  // shows "AppIcon".
  virtual void configure(const std::string& title, const std::string& question, const std::string& trueChoice,
                         const std::string& trueTooltip, const std::optional<std::string>& falseChoice,
                         const std::optional<std::string>& falseToolTip, const std::shared_ptr<NSImage>& overrideImage);
  // Subscribes, anew, to the presses of both buttons.
  virtual void bindButtons();
  // Makes the sheet's window key and the OK button its first responder.
  virtual void focusOkButton();
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> appImage() const { return appImage_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> questionLabel() const { return questionLabel_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> cancelButtonWidthConstraint() const { return cancelButtonWidthConstraint_.get(); }
  std::shared_ptr<BasicButton> okButton() const { return okButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> okButtonLeadingConstraint() const { return okButtonLeadingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> okButtonTrailingConstraint() const { return okButtonTrailingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> okButtonWidthConstraint() const { return okButtonWidthConstraint_.get(); }
  std::shared_ptr<PopupsProtocol> popupDelegate() const { return popupDelegate_.lock(); }
  const std::shared_ptr<NSMutableParagraphStyle>& centerParagraphStyle() const { return centerParagraphStyle_; }
  std::optional<bool> confirmed() const { return confirmed_; }

private:
  // The sheet takes the width of its button row and the height of its texts.
  void fitSheet();
  void answer(bool confirmed);

  std::shared_ptr<BasicView> theView_;
  weak<BasicImageView> appImage_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> questionLabel_;
  weak<BasicButton> cancelButton_;
  weak<NSLayoutConstraint> cancelButtonWidthConstraint_;
  weak<BasicButton> okButton_;
  weak<NSLayoutConstraint> okButtonLeadingConstraint_;
  weak<NSLayoutConstraint> okButtonTrailingConstraint_;
  weak<NSLayoutConstraint> okButtonWidthConstraint_;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle_;
  std::optional<bool> confirmed_;
  Cancellables subscriptions_;
};
