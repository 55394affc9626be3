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

// What the Highlights & Notes tab shows when nothing has the filtered highlighter: a
// centred message, "Clear filter" and a Study Tip that opens the reader preferences.
class AnnotationsHighlightFilterNullViewController : public NSViewController {
public:
  explicit AnnotationsHighlightFilterNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;
  virtual void bindButtons();
  virtual void configure(std::function<void()> clearFiltersMethod, std::function<void()> showDisplayPreferencesMethod);

  std::function<void()> clearFiltersMethod;
  std::function<void()> showDisplayPreferencesMethod;
  const std::shared_ptr<NSMutableParagraphStyle> paragraphCenterStyle;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewHeightConstraint() const { return innerViewHeightConstraint_.get(); }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<BasicButton> clearFiltersButton() const { return clearFiltersButton_.get(); }
  std::shared_ptr<BasicView> studyTipView() const { return studyTipView_.get(); }
  std::shared_ptr<BasicView> imageBackgroundView() const { return imageBackgroundView_.get(); }
  std::shared_ptr<NSImageView> studyTipImageView() const { return studyTipImageView_.get(); }
  std::shared_ptr<NSTextField> studyTipHeaderTextField() const { return studyTipHeaderTextField_.get(); }
  std::shared_ptr<BasicButton> studyTipInstructionsButton() const { return studyTipInstructionsButton_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSScrollView> scrollView_;
  weak<NSLayoutConstraint> innerViewHeightConstraint_;
  weak<NSTextField> instructionsTextField_;
  weak<BasicButton> clearFiltersButton_;
  weak<BasicView> studyTipView_;
  weak<BasicView> imageBackgroundView_;
  weak<NSImageView> studyTipImageView_;
  weak<NSTextField> studyTipHeaderTextField_;
  weak<NSLayoutConstraint> studyTipHeaderTextHeightConstraint_;
  weak<BasicButton> studyTipInstructionsButton_;
  weak<NSLayoutConstraint> studyTipInstructionsHeightConstraint_;
  std::vector<AnyCancellable> subscriptions_;
};
