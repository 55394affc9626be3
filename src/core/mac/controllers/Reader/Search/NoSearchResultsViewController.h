#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <optional>
#include <string>

class BasicView;
class NSImageView;
class NSLayoutConstraint;
class NSTextField;

// The empty state of one result tab of the Search panel: a centred heading and
// instruction line and, for the workbook, a boxed study tip. The texts are measured at
// the view's width less 40 (heading, instructions) and less 136 (tip), and the inner
// view is at least as tall as the view. Main thread.
class NoSearchResultsViewController : public NSViewController {
public:
  explicit NoSearchResultsViewController(const NSCoder& coder);
  // One from the "Search" storyboard, its view loaded.
  static std::shared_ptr<NoSearchResultsViewController> loadedFromStoryboard();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;

  // No study tip hides the tip box (its height still counts in the inner height).
  virtual void configure(const std::string& heading, const std::string& instructions,
                         const std::optional<std::string>& studyTip);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSLayoutConstraint> innerViewHeightConstraint() const { return innerViewHeightConstraint_.get(); }
  std::shared_ptr<NSTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> headerTextFieldHightConstraint() const
  {
    return headerTextFieldHightConstraint_.get();
  }
  std::shared_ptr<NSTextField> instructionsTextField() const { return instructionsTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> instructionTextFieldHeightConstraint() const
  {
    return instructionTextFieldHeightConstraint_.get();
  }
  std::shared_ptr<BasicView> studyTipView() const { return studyTipView_.get(); }
  std::shared_ptr<NSLayoutConstraint> studyTipViewHeightConstraint() const { return studyTipViewHeightConstraint_.get(); }
  std::shared_ptr<BasicView> imageBackgroundView() const { return imageBackgroundView_.get(); }
  std::shared_ptr<NSImageView> studyTipImageView() const { return studyTipImageView_.get(); }
  std::shared_ptr<NSTextField> studyTipHeaderTextField() const { return studyTipHeaderTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> studyTipHeaderHeightConstraint() const
  {
    return studyTipHeaderHeightConstraint_.get();
  }
  std::shared_ptr<NSTextField> studyTipInstructionsTextField() const { return studyTipInstructionsTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> studyTipInstructionsHeightConstraint() const
  {
    return studyTipInstructionsHeightConstraint_.get();
  }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSLayoutConstraint> innerViewHeightConstraint_;
  weak<NSTextField> headerTextField_;
  weak<NSLayoutConstraint> headerTextFieldHightConstraint_;
  weak<NSTextField> instructionsTextField_;
  weak<NSLayoutConstraint> instructionTextFieldHeightConstraint_;
  weak<BasicView> studyTipView_;
  weak<NSLayoutConstraint> studyTipViewHeightConstraint_;
  weak<BasicView> imageBackgroundView_;
  weak<NSImageView> studyTipImageView_;
  weak<NSTextField> studyTipHeaderTextField_;
  weak<NSLayoutConstraint> studyTipHeaderHeightConstraint_;
  weak<NSTextField> studyTipInstructionsTextField_;
  weak<NSLayoutConstraint> studyTipInstructionsHeightConstraint_;
};
