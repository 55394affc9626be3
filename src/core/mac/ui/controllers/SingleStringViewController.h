#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class NSLayoutConstraint;
class NSTextField;

// One text field inset 20 points from the edges of its view; callers set its text.
class SingleStringViewController : public NSViewController {
public:
  explicit SingleStringViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<NSTextField> theStringTextField() const { return theStringTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> leadingConstraint() const { return leadingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> trailingConstraint() const { return trailingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> topConstraint() const { return topConstraint_.get(); }

private:
  weak<NSTextField> theStringTextField_;
  weak<NSLayoutConstraint> leadingConstraint_;
  weak<NSLayoutConstraint> trailingConstraint_;
  weak<NSLayoutConstraint> topConstraint_;
};
