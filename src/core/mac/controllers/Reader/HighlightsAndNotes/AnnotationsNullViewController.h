#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <vector>

class BasicButton;
class BasicView;
class NSImageView;
class NSLayoutConstraint;
class NSScrollView;
class NSTextField;

// What the Highlights & Notes tab shows while the book has no highlight and no filter
// is set: a heading, a two-step guide to highlighting and a Study Tip that opens the
// reader preferences.
class AnnotationsNullViewController : public NSViewController {
public:
  explicit AnnotationsNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;
  virtual void bindButtons();

  std::function<void()> showDisplayPreferencesMethod;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewHeightConstraint() const { return innerViewHeightConstraint_.get(); }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<NSImageView> clickImageView() const { return clickImageView_.get(); }
  std::shared_ptr<NSTextField> clickTextField() const { return clickTextField_.get(); }
  std::shared_ptr<NSImageView> selectImageView() const { return selectImageView_.get(); }
  std::shared_ptr<NSTextField> selectTextField() const { return selectTextField_.get(); }
  std::shared_ptr<BasicView> studyTipView() const { return studyTipView_.get(); }
  std::shared_ptr<BasicView> imageBackgroundView() const { return imageBackgroundView_.get(); }
  std::shared_ptr<NSImageView> studyTipImageView() const { return studyTipImageView_.get(); }
  std::shared_ptr<NSTextField> studyTipHeaderTextField() const { return studyTipHeaderTextField_.get(); }
  std::shared_ptr<BasicButton> studyTipInstructionsButton() const { return studyTipInstructionsButton_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSScrollView> scrollView_;
  weak<NSLayoutConstraint> innerViewHeightConstraint_;
  weak<NSTextField> headerTextField_;
  weak<NSLayoutConstraint> headerTextFieldHightConstraint_;
  weak<NSTextField> instructionsTextField_;
  weak<NSLayoutConstraint> instructionTextFieldHeightConstraint_;
  weak<NSImageView> clickImageView_;
  weak<NSTextField> clickTextField_;
  weak<NSLayoutConstraint> clickTextFieldHeightConstraint_;
  weak<NSImageView> selectImageView_;
  weak<NSTextField> selectTextField_;
  weak<NSLayoutConstraint> selectTetFieldHeightConstraint_;
  weak<BasicView> studyTipView_;
  weak<BasicView> imageBackgroundView_;
  weak<NSImageView> studyTipImageView_;
  weak<NSTextField> studyTipHeaderTextField_;
  weak<NSLayoutConstraint> studyTipHeaderTextHeightConstraint_;
  weak<BasicButton> studyTipInstructionsButton_;
  weak<NSLayoutConstraint> studyTipInstructionsHeightConstraint_;
  std::vector<AnyCancellable> subscriptions_;
};
