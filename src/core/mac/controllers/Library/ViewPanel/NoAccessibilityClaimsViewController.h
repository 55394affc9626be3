#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicTextField;
class BasicView;
class NSMutableParagraphStyle;

// The accessibility tab of a side-loaded book, whose publisher gave no accessibility
// claims: a heading and one sentence, the same for every book. Scene
// "NoAccessibilityClaimsViewController" of the "ViewPanel" storyboard, made once by the
// panel. It reports no content height.
class NoAccessibilityClaimsViewController : public NSViewController {
public:
  explicit NoAccessibilityClaimsViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<BasicTextField> descriptionTextField() const { return descriptionTextField_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> headerTextField_;
  weak<BasicTextField> descriptionTextField_;
  const std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
};
