#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicView;
class NSLayoutConstraint;

// Hosts one child view controller at a given size in a content view with rounded
// corners, over a soft shadow.
class RoundWrapperViewController : public NSViewController {
public:
  explicit RoundWrapperViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  // Hosts the controller at the size. The controller already shown (or none twice)
  // changes nothing, the size included; none forgets the content but leaves what is
  // shown on screen.
  virtual void setContent(const std::shared_ptr<NSViewController>& controller, CGFloat width, CGFloat height);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewWidthConstraint() const { return contentViewWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewHeightConstraint() const { return contentViewHeightConstraint_.get(); }
  std::shared_ptr<NSViewController> contentVC() const { return contentVC_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewWidthConstraint_;
  weak<NSLayoutConstraint> contentViewHeightConstraint_;
  std::shared_ptr<NSViewController> contentVC_;
};
