#pragma once

#include "core/mac/controllers/Reader/PanelCardViewController.h"
#include "platform/appkit/views/weak.h"

#include <functional>
#include <memory>
#include <string>

class BasicBox;
class FlippedBasicView;
class LibraryCoordinator;
class NSAttributedString;
class NSMutableParagraphStyle;
class SearchBoxViewController;
class SearchCoordinator;

// The frame of the reader's Search panel: a header with a close button, the search box,
// a content area that shows one screen at a time and a progress indicator. Its search
// coordinator decides what it shows; the panel hands the box's searches, type-ahead
// requests and chosen rows to the coordinator and sizes the box. Main thread.
class SearchViewController : public PanelCardViewController {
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
  virtual void bindInputs() { bindClose(); }
  // Replaces the screen of the content area.
  virtual void showContent(const std::shared_ptr<NSViewController>& viewController);
  // Also closes the search box's lists.
  virtual void showProgress(bool show);

  // Made on first use, its view loaded.
  const std::shared_ptr<SearchBoxViewController>& searchBoxViewController();

  std::shared_ptr<BasicBox> searchBox() const { return searchBox_.get(); }
  std::shared_ptr<FlippedBasicView> searchBoxView() const { return searchBoxView_.get(); }
  std::shared_ptr<NSLayoutConstraint> searchBoxHeightConstraint() const { return searchBoxHeightConstraint_.get(); }
  std::shared_ptr<SearchCoordinator> searchCoordinatorDelegate() const { return searchCoordinatorDelegate_.lock(); }

private:
  NSStoryboard& searchStoryboard();

  weak<BasicBox> searchBox_;
  weak<FlippedBasicView> searchBoxView_;
  weak<NSLayoutConstraint> searchBoxHeightConstraint_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
  std::shared_ptr<SearchBoxViewController> searchBoxViewController_;
  std::weak_ptr<SearchCoordinator> searchCoordinatorDelegate_;
  std::shared_ptr<NSMutableParagraphStyle> truncatingParagraphStyle_;
};
