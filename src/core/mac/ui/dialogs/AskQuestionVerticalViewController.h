#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicTextField;
class BasicView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;

// The two-answer question sheet without an image, its buttons stacked (OK on top),
// whose OK button may grow to 332 points for a long answer. Answers as the
// two-answer sheet does, through `confirmed`.
class AskQuestionVerticalViewController : public NSViewController, public PopupsViewController {
public:
  explicit AskQuestionVerticalViewController(const NSCoder& coder);
  ~AskQuestionVerticalViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;

  virtual void configure(const std::string& title, const std::string& question, const std::string& trueChoice,
                         const std::string& trueTooltip, const std::string& falseChoice,
                         const std::string& falseToolTip);
  virtual void bindButtons();
  virtual void focusOkButton();
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> questionLabel() const { return questionLabel_.get(); }
  std::shared_ptr<BasicButton> okButton() const { return okButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> okButtonWidthConstraint() const { return okButtonWidthConstraint_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<PopupsProtocol> popupDelegate() const { return popupDelegate_.lock(); }
  const std::shared_ptr<NSMutableParagraphStyle>& centerParagraphStyle() const { return centerParagraphStyle_; }
  std::optional<bool> confirmed() const { return confirmed_; }

private:
  void answer(bool confirmed);

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> questionLabel_;
  weak<BasicButton> okButton_;
  weak<NSLayoutConstraint> okButtonWidthConstraint_;
  weak<BasicButton> cancelButton_;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle_;
  std::optional<bool> confirmed_;
  Cancellables subscriptions_;
};

// True when the OK button closed the sheet, false otherwise. Both buttons always
// show. Blocks in the sheet's modal session. Main thread only.
bool askVerticalQuestion(const std::string& title, const std::string& question, const std::string& trueChoice,
                         const std::string& trueTooltip, const std::string& falseChoice,
                         const std::string& falseToolTip);
