#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicView;
class NSLayoutConstraint;
class NSStoryboard;
class ProgressIndicatorViewController;

// The library's loading screen: the five-dot busy indicator, centred, running until
// the library replaces the screen as a whole.
class LoadingViewController : public NSViewController {
public:
  explicit LoadingViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  // Required: hosts the indicator.
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  // May be absent.
  std::shared_ptr<NSLayoutConstraint> progressViewWidthConstraint() const { return progressViewWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> progressViewHeightConstraint() const
  {
    return progressViewHeightConstraint_.get();
  }

  NSStoryboard& commonStoryboard();
  // Made on first use, its view loaded, and kept.
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

protected:
  // The scene's layout; a test may build one without the size constraints.
  void setOutlets(const std::shared_ptr<BasicView>& progressView, const std::shared_ptr<NSLayoutConstraint>& width,
                  const std::shared_ptr<NSLayoutConstraint>& height);

private:
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
};
