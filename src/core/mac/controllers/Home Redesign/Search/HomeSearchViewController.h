#pragma once

#include "core/mac/controllers/Home Redesign/Search/ResultsTabs.h"
#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "platform/appkit/layers/CIFilter.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicScrollView;
class BasicTextField;
class BasicView;
class BookViewModel;
class FlippedBasicView;
class GradientView;
class LibraryCoordinator;
class LibrarySearchCoordinator;
class NSLayoutConstraint;
class NSStoryboard;
class ProgressIndicatorViewController;
class SearchBoxViewController;
class UserState;
class WindowController;
struct TypeAheadResults;

// The library's search page: a header band with the search box, a content area that
// shows one screen at a time (intro, results, nothing found), and a dimming overlay
// while a search runs. It turns the box's searches into library searches, keeps the
// five most recent per device, and offers up to five matching titles as the user types.
class HomeSearchViewController : public AccessibilityHiddenViewController {
public:
  static constexpr CGFloat headerHeight = 140;

  explicit HomeSearchViewController(const NSCoder& coder);
  ~HomeSearchViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Everything but the search coordinator may be missing; held weakly.
  virtual void configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<WindowController>& windowController,
                         const std::shared_ptr<LibrarySearchCoordinator>& librarySearchCoordinator,
                         const std::shared_ptr<UserState>& userState);
  virtual void showSubViewController(const std::shared_ptr<NSViewController>& viewController);
  // Brings the vertical position y of the content area into view.
  virtual void scrollToPosition(CGFloat y);
  virtual void focusSearchField();
  // A top text shows the overlay with the texts; none hides it.
  virtual void showProgressOverlay(const std::optional<std::string>& topText,
                                   const std::optional<std::string>& bottomText);
  virtual void clearSearch();
  virtual void selectResultsTab(ResultsTabs tab);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<FlippedBasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<GradientView> headerView() const { return headerView_.get(); }
  std::shared_ptr<BasicBox> searchBox() const { return searchBox_.get(); }
  std::shared_ptr<FlippedBasicView> searchBoxView() const { return searchBoxView_.get(); }
  std::shared_ptr<NSLayoutConstraint> searchBoxHeightConstraint() const { return searchBoxHeightConstraint_.get(); }
  std::shared_ptr<BasicView> overlayView() const { return overlayView_.get(); }
  std::shared_ptr<BasicTextField> overlayTopLabel() const { return overlayTopLabel_.get(); }
  std::shared_ptr<BasicTextField> overlayBottomLabel() const { return overlayBottomLabel_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewHeightConstraint() const { return contentViewHeightConstraint_.get(); }

  std::shared_ptr<SearchBoxViewController> searchBoxViewController();
  ProgressIndicatorViewController& progressIndicatorVC();
  std::shared_ptr<LibraryCoordinator> libraryCoordinator() const { return libraryCoordinator_.lock(); }
  const std::shared_ptr<NSViewController>& currentSubViewController() const { return currentSubViewController_; }
  const std::string& typeAheadSearchTerm() const { return typeAheadSearchTerm_; }
  const std::optional<CIFilter>& shadedCoverFilter() const { return shadedCoverFilter_; }

  Published<std::optional<std::vector<std::shared_ptr<BookViewModel>>>> libraryTitlesSearchResults;
  Published<std::vector<std::string>> recentBookSearches;

private:
  void doSearch(const std::string& text, bool insideBooks);
  void setSearchBoxHeight(CGFloat height);
  void doTypeAheadSearch(const std::string& term);
  void handleTypeAhead(const TypeAheadResults& row);
  void bindTitleSearch();
  void bindEscapeKey();
  void bindRecentSearches();
  void fillTypeAheadResults(const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books);
  std::weak_ptr<HomeSearchViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<BasicScrollView> scrollView_;
  weak<FlippedBasicView> innerView_;
  weak<GradientView> headerView_;
  weak<BasicBox> searchBox_;
  weak<FlippedBasicView> searchBoxView_;
  weak<NSLayoutConstraint> searchBoxHeightConstraint_;
  weak<BasicView> overlayView_;
  weak<BasicTextField> overlayTopLabel_;
  weak<BasicTextField> overlayBottomLabel_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewHeightConstraint_;

  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<SearchBoxViewController> searchBoxViewController_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<LibrarySearchCoordinator> librarySearchCoordinator_;
  std::weak_ptr<UserState> userState_;
  std::shared_ptr<NSViewController> currentSubViewController_;
  Cancellables subscriptions_;
  std::optional<DisposeBag> libraryDisposeBag_;
  std::optional<CIFilter> shadedCoverFilter_;
  LimitedArray recentItems_{5};
  std::string typeAheadSearchTerm_;
};
