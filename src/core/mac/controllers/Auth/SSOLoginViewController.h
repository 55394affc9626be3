#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class AppCoordinator;
class BasicView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;

// What the main window shows while a sign-in link the application was opened with is
// processed: "Signing In", a line saying so and the busy indicator. It offers no
// control; the outcome replaces it. Main thread.
class SSOLoginViewController : public NSViewController {
public:
  explicit SSOLoginViewController(const NSCoder& coder);
  ~SSOLoginViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;

  // Set by the coordinator that makes the screen; unused here.
  std::weak_ptr<AppCoordinator> appCoordinator;

  std::shared_ptr<NSTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<NSTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

private:
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<NSTextField> headerLabel_;
  weak<NSTextField> descriptionLabel_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
};
