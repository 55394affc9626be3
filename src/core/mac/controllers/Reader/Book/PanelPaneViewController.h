#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicView;
class NSLayoutConstraint;
class NSStoryboard;
class ProgressIndicatorViewController;

// A header, a content area and a busy indicator in one pane. Both areas stay hidden,
// without height, until something is put in them; the pane keeps the two controllers
// alive without making them its children. Scene "PanelPaneViewController" of the
// "Highlighters" storyboard.
class PanelPaneViewController : public NSViewController {
public:
  explicit PanelPaneViewController(const NSCoder& coder);
  ~PanelPaneViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // None empties and hides the header.
  virtual void setHeader(const std::shared_ptr<NSViewController>& header);
  // The controller already shown changes nothing.
  virtual void setContent(const std::shared_ptr<NSViewController>& content);
  // Its user hides it once the content is ready.
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> headerView() const { return headerView_.get(); }
  std::shared_ptr<NSLayoutConstraint> headerHeightConstraint() const { return headerHeightConstraint_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }

private:
  void install(const std::shared_ptr<NSViewController>& controller, const std::shared_ptr<BasicView>& host,
               const std::shared_ptr<NSLayoutConstraint>& heightConstraint);

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> headerView_;
  weak<NSLayoutConstraint> headerHeightConstraint_;
  weak<BasicView> contentView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<NSViewController> headerVC_;
  std::shared_ptr<NSViewController> contentVC_;
};
