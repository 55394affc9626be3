#pragma once

#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicImageView;
class BasicTextField;
class BasicView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;

// The library search's intro screen: a picture and three centred lines that explain the
// search by title and the search inside the books. Static; its texts never take focus.
class NoSearchNullViewController : public AccessibilityHiddenViewController {
public:
  explicit NoSearchNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicImageView> nullImageView() const { return nullImageView_.get(); }
  std::shared_ptr<BasicTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<BasicTextField> description1TextField() const { return description1TextField_.get(); }
  std::shared_ptr<BasicTextField> description2TextField() const { return description2TextField_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicImageView> nullImageView_;
  weak<NSLayoutConstraint> nullImageWidthConstraint_;
  weak<NSLayoutConstraint> nullImageHeightConstraint_;
  weak<BasicTextField> headerTextField_;
  weak<BasicTextField> description1TextField_;
  weak<BasicTextField> description2TextField_;
  std::shared_ptr<NSMutableParagraphStyle> centeredParagraphStyle_;
};
