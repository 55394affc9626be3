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

// The frame of a reader side panel: a card with a shadow on the panel's background, a
// header with the title and a close button, and a content area that shows one child
// at a time, with a progress indicator centred on it. The panel built on it puts its
// own views between the header and the content. Main thread.
class PanelCardViewController : public NSViewController {
public:
  explicit PanelCardViewController(const NSCoder& coder) : NSViewController(coder) {}

  void viewDidLoad() override;

  // Made on first use, its view loaded.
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

protected:
  // The card and its parts; the content starts `contentTop` points into the card.
  void loadCard(CGFloat contentTop);
  NSStoryboard& commonStoryboard();
  // The title in the header, spoken as a heading, and in the close button's label.
  void showTitle(const NSAttributedString& title);
  void setPanelCloseMethod(std::function<void()> closeMethod) { panelCloseMethod_ = std::move(closeMethod); }
  // The close button runs the close method; ends the earlier subscriptions.
  void bindClose();
  // Replaces the child shown in the content area.
  void showInContent(const std::shared_ptr<NSViewController>& viewController);

  Cancellables subscriptions_;

private:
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
};
