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

// Which answer closed a three-answer sheet; `nothing` when none did.
enum class QuestionReturnValues { nothing, confirm, cancel, third };

// The case's name, as the log writes it.
const char* questionReturnValueName(QuestionReturnValues value);

// The three-answer question sheet: the two-answer sheet's look with a third button,
// the three buttons stacked, all as wide and as high as the largest title needs.
class AskQuestionThreeViewController : public NSViewController, public PopupsViewController {
public:
  explicit AskQuestionThreeViewController(const NSCoder& coder);
  ~AskQuestionThreeViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;

  virtual void configure(const std::string& title, const std::string& question, const std::string& trueChoice,
                         const std::string& trueTooltip, const std::string& falseChoice,
                         const std::string& falseToolTip, const std::string& thirdChoice,
                         const std::string& thirdToolTip, const std::shared_ptr<NSImage>& overrideImage);
  // Forgets any answer and subscribes, anew, to the three buttons.
  virtual void bindButtons();
  virtual void focusOkButton();
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> appImage() const { return appImage_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> questionLabel() const { return questionLabel_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicButton> okButton() const { return okButton_.get(); }
  std::shared_ptr<BasicButton> thirdButton() const { return thirdButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> buttonWidthConstraint() const { return buttonWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> buttonHeightConstraint() const { return buttonHeightConstraint_.get(); }
  QuestionReturnValues userChoice() const { return userChoice_; }
  std::shared_ptr<PopupsProtocol> popupDelegate() const { return popupDelegate_.lock(); }
  const std::shared_ptr<NSMutableParagraphStyle>& centerParagraphStyle() const { return centerParagraphStyle_; }
  // Cleared by configure(); this sheet answers through userChoice.
  std::optional<bool> confirmed() const { return confirmed_; }

private:
  void answer(QuestionReturnValues choice);

  std::shared_ptr<BasicView> theView_;
  weak<BasicImageView> appImage_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> questionLabel_;
  weak<BasicButton> cancelButton_;
  weak<BasicButton> okButton_;
  weak<BasicButton> thirdButton_;
  weak<NSLayoutConstraint> buttonWidthConstraint_;
  weak<NSLayoutConstraint> buttonHeightConstraint_;
  QuestionReturnValues userChoice_ = QuestionReturnValues::nothing;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle_;
  std::optional<bool> confirmed_;
  Cancellables subscriptions_;
};

// Asks a question with three answers and returns the one that closed the sheet
// (`nothing` for Escape). Blocks in the sheet's modal session. Main thread only.
QuestionReturnValues askQuestion(const std::string& title, const std::string& question, const std::string& trueChoice,
                                 const std::string& trueTooltip, const std::string& falseChoice,
                                 const std::string& falseToolTip, const std::string& thirdChoice,
                                 const std::string& thirdToolTip, const std::shared_ptr<NSImage>& overrideImage = nullptr);
