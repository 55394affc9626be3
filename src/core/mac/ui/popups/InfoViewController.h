#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class ArrowView;
class NSAttributedString;
class NSImage;
class NSImageView;
class NSLayoutConstraint;
class NSTextField;

// A short explanation, with an optional picture to its left, on a light panel: in a
// popover whose frame and arrow take the panel's colour, or inline with rounded
// corners and a shadow. Owners load the view, choose the style once and set the text
// before each showing. Scene "InfoViewController" of the "Navbar" storyboard.
class InfoViewController : public NSViewController {
public:
  static constexpr CGFloat labelWidth = 200;

  explicit InfoViewController(const NSCoder& coder);
  ~InfoViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  void setPopupStyle(bool isPopup);
  // The text wraps within the label width and the label grows to its full height;
  // without an image the text moves left into the picture's place.
  void setText(const NSAttributedString& text, const std::shared_ptr<NSImage>& image);

  std::shared_ptr<ArrowView> mainView() const { return mainView_; }
  std::shared_ptr<NSImageView> imageView() const { return imageView_.get(); }
  std::shared_ptr<NSTextField> label() const { return label_.get(); }
  std::shared_ptr<NSLayoutConstraint> labelWidthConstraint() const { return labelWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> labelHeightConstraint() const { return labelHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> labelLeadingConstraint() const { return labelLeadingConstraint_.get(); }
  bool isPopup() const { return isPopup_; }

private:
  std::shared_ptr<ArrowView> mainView_;
  weak<NSImageView> imageView_;
  weak<NSTextField> label_;
  weak<NSLayoutConstraint> labelWidthConstraint_;
  weak<NSLayoutConstraint> labelHeightConstraint_;
  weak<NSLayoutConstraint> labelLeadingConstraint_;
  bool isPopup_ = false;
};
