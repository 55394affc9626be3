#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>

class BasicButton;
class BasicView;
class NSAttributedString;
class NSLayoutConstraint;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;

// The frame of the workbook panel: a card with a shadow on the panel's background, a
// header with the title and a close button, and a content area that shows one child
// at a time, with a progress indicator while the panel is being filled. Its owner
// gives it the title and the close action and tells it what to show. Main thread.
class WorkbookViewController : public NSViewController {
public:
  explicit WorkbookViewController(const NSCoder& coder);
  ~WorkbookViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const NSAttributedString& title, std::function<void()> closeMethod);
  // Replaces the child shown in the content area.
  virtual void show(const std::shared_ptr<NSViewController>& viewController);
  virtual void bindCloseButton();
  // The close button takes the keyboard focus 1.0 s later, if the panel is in a window then.
  void focusCloseButtonSoon();
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> borderView() const { return borderView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicButton> closePanelButton() const { return closePanelButton_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<NSViewController> currentPresentedViewController() const { return currentPresentedViewController_; }
  const std::function<void()>& panelCloseMethod() const { return panelCloseMethod_; }

private:
  NSStoryboard& commonStoryboard();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> borderView_;
  weak<BasicView> innerView_;
  weak<NSTextField> headerLabel_;
  weak<BasicButton> closePanelButton_;
  weak<BasicView> contentView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<NSViewController> currentPresentedViewController_;
  std::function<void()> panelCloseMethod_;
  Cancellables subscriptions_;
};
