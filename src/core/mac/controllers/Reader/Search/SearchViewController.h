#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicBox;
class BasicButton;
class BasicView;
class FlippedBasicView;
class LibraryCoordinator;
class NSAttributedString;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;
class SearchBoxViewController;
class SearchCoordinator;

// The frame of the reader's Search panel: a header with a close button, the search box,
// a content area that shows one screen at a time and a progress indicator. Its search
// coordinator decides what it shows; the panel hands the box's searches, type-ahead
// requests and chosen rows to the coordinator and sizes the box. Main thread.
class SearchViewController : public NSViewController {
public:
  explicit SearchViewController(const NSCoder& coder);
  ~SearchViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const NSAttributedString& header, const std::string& placeholder,
                         const std::shared_ptr<SearchCoordinator>& coordinator,
                         std::function<void()> searchFocusedMethod, std::function<void()> searchCanceledMethod,
                         std::function<void()> panelCloseMethod,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  virtual void bindInputs();
  // Replaces the screen of the content area.
  virtual void showContent(const std::shared_ptr<NSViewController>& viewController);
  // Also closes the search box's lists.
  virtual void showProgress(bool show);

  // Made on first use, its view loaded.
  const std::shared_ptr<SearchBoxViewController>& searchBoxViewController();
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> borderView() const { return borderView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicButton> closePanelButton() const { return closePanelButton_.get(); }
  std::shared_ptr<BasicBox> searchBox() const { return searchBox_.get(); }
  std::shared_ptr<FlippedBasicView> searchBoxView() const { return searchBoxView_.get(); }
  std::shared_ptr<NSLayoutConstraint> searchBoxHeightConstraint() const { return searchBoxHeightConstraint_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<NSViewController> currentPresentedViewController() const { return currentPresentedViewController_; }
  std::shared_ptr<SearchCoordinator> searchCoordinatorDelegate() const { return searchCoordinatorDelegate_.lock(); }

private:
  NSStoryboard& commonStoryboard();
  NSStoryboard& searchStoryboard();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> borderView_;
  weak<BasicView> innerView_;
  weak<NSTextField> headerLabel_;
  weak<BasicButton> closePanelButton_;
  weak<BasicBox> searchBox_;
  weak<FlippedBasicView> searchBoxView_;
  weak<NSLayoutConstraint> searchBoxHeightConstraint_;
  weak<BasicView> contentView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<SearchBoxViewController> searchBoxViewController_;
  std::shared_ptr<NSViewController> currentPresentedViewController_;
  std::function<void()> panelCloseMethod_;
  std::weak_ptr<SearchCoordinator> searchCoordinatorDelegate_;
  std::shared_ptr<NSMutableParagraphStyle> truncatingParagraphStyle_;
  Cancellables subscriptions_;
};
