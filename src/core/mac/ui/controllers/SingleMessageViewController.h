#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <string>

class BasicImageView;
class BasicTextField;
class BasicView;
class NSLayoutConstraint;

// The application's icon beside a one-line message in large type.
class SingleMessageViewController : public NSViewController {
public:
  explicit SingleMessageViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  // Shows the message, the label as wide as the message plus 10 points.
  virtual void setMessage(const std::string& message);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> appImage() const { return appImage_.get(); }
  std::shared_ptr<BasicTextField> messageLabel() const { return messageLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> messageLabelWidthConstraint() const { return messageLabelWidthConstraint_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicImageView> appImage_;
  weak<BasicTextField> messageLabel_;
  weak<NSLayoutConstraint> messageLabelWidthConstraint_;
};
