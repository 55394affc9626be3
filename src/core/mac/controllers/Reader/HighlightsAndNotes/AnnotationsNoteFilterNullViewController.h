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
class NSMutableParagraphStyle;
class NSScrollView;
class NSTextField;

// What the Highlights & Notes tab shows when no highlight carries a note under the
// notes filter: a heading, a centred message, "Clear filter" and a three-step guide.
class AnnotationsNoteFilterNullViewController : public NSViewController {
public:
  explicit AnnotationsNoteFilterNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;
  virtual void bindButtons();

  std::function<void()> clearFiltersMethod;
  const std::shared_ptr<NSMutableParagraphStyle> paragraphCenterStyle;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewHeightConstraint() const { return innerViewHeightConstraint_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<BasicButton> clearFiltersButton() const { return clearFiltersButton_.get(); }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSImageView> clickImageView() const { return clickImageView_.get(); }
  std::shared_ptr<NSTextField> clickTextField() const { return clickTextField_.get(); }
  std::shared_ptr<NSImageView> commentImageView() const { return commentImageView_.get(); }
  std::shared_ptr<NSTextField> commentTextField() const { return commentTextField_.get(); }
  std::shared_ptr<NSImageView> viewImageView() const { return viewImageView_.get(); }
  std::shared_ptr<NSTextField> viewTextField() const { return viewTextField_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSScrollView> scrollView_;
  weak<NSLayoutConstraint> innerViewHeightConstraint_;
  weak<NSTextField> instructionsTextField_;
  weak<NSLayoutConstraint> instructionTextFieldHeightConstraint_;
  weak<BasicButton> clearFiltersButton_;
  weak<NSTextField> headerTextField_;
  weak<NSLayoutConstraint> headerTextFieldHightConstraint_;
  weak<NSImageView> clickImageView_;
  weak<NSTextField> clickTextField_;
  weak<NSLayoutConstraint> clickTextFieldHeightConstraint_;
  weak<NSImageView> commentImageView_;
  weak<NSTextField> commentTextField_;
  weak<NSLayoutConstraint> commentTetFieldHeightConstraint_;
  weak<NSImageView> viewImageView_;
  weak<NSTextField> viewTextField_;
  weak<NSLayoutConstraint> viewTetFieldHeightConstraint_;
  std::vector<AnyCancellable> subscriptions_;
};
