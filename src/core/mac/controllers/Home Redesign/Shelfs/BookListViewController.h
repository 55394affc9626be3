#pragma once

#include "platform/appkit/views/IndexPath.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/AnyCancellable.h"
#include "core/shared/dependencies/LocationsClient.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppkitLibraryViewController;
class BasicClipView;
class BasicScrollView;
class BasicTextField;
class BasicView;
class BookOptionsMenuCoordinator;
class BookViewModel;
class ButtonWithImageSpace;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSScrollView;
class NSStoryboard;
class NullLibraryViewController;
class OnBoardingViewController;
class UserState;

// A shelf page of the library window: My Library without a group name, Favorites with
// one. Under an onboarding banner and a header with the title, the count of titles and
// a store button, it shows the shelf's grid of book cards, or the empty-shelf screen
// while the shelf holds no books. The page scrolls its banner and header away before
// the grid scrolls, and on Favorites it keeps the selected card.
class BookListViewController : public NSViewController {
public:
  static constexpr CGFloat gridTop = 45, emptyTop = 16, emptyHeight = 520, bannerHeight = 212, headerTop = 24,
                           headerBelowBanner = 36;
  static constexpr double focusDelay = 1.0;
  static constexpr double headerSlideDuration = 0.5;

  explicit BookListViewController(const NSCoder& coder);
  ~BookListViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayout() override;
  void viewDidAppear() override;
  void viewDidDisappear() override;
  void scrollWheel(const NSEvent& event) override;

  // Once, after the view has loaded: the page follows its shelf's list from here on.
  void setUpHeader(const std::optional<std::string>& groupName,
                   const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                   const std::shared_ptr<UserState>& userState,
                   const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator);
  // Favorites: the selected card; none clears it.
  void setSelectedIndexPath(const std::optional<IndexPath>& indexPath);
  // Favorites: one card back (the first stays the first), then selected again.
  void selectPreviousBook();
  // Favorites: selects the stored card in the grid.
  void restoreSelection();
  void scrollToTop();

  bool myLibrary() const { return myLibrary_; }
  const std::optional<std::string>& groupName() const { return groupName_; }
  const std::optional<IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicClipView> clipView() const { return clipView_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<BasicView> onboardingView() const { return onboardingView_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<ButtonWithImageSpace> storeButton() const { return storeButton_.get(); }
  std::shared_ptr<BasicView> innerContentView() const { return innerContentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> onBoardingHeightConstraint() const { return onBoardingHeight_.get(); }
  std::shared_ptr<NSLayoutConstraint> headerLabelTopConstraint() const { return headerLabelTop_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerContentViewTopConstraint() const { return innerContentTop_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerContentViewHeightConstraint() const { return innerContentHeight_.get(); }
  const std::shared_ptr<AppkitLibraryViewController>& appkitLibraryVC() const { return appkitLibraryVC_; }
  const std::shared_ptr<NullLibraryViewController>& nullLibraryViewController() const
  {
    return nullLibraryViewController_;
  }
  const std::shared_ptr<OnBoardingViewController>& onBoardingVC() const { return onBoardingVC_; }
  std::shared_ptr<NSViewController> currentSubViewController() const { return currentSubViewController_; }
  std::shared_ptr<NSViewController> onBoardingSubViewController() const { return onBoardingSubViewController_; }
  std::shared_ptr<NSScrollView> innerScrollView() const { return innerScrollView_.lock(); }

private:
  std::shared_ptr<BookListViewController> self();
  std::weak_ptr<BookListViewController> weakSelf();
  NSStoryboard& homeStoryboard();
  NSStoryboard& libraryStoryboard();
  void bindHeaderButtons();
  void observeBookList();
  void handleBookList(const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books);
  void showNullLibrary(bool myLibrary);
  void bindNullLibrary();
  void showBookGrid();
  void showOnboardingIfNeeded();
  void hideOnboarding();
  void bindOnboarding();
  void dismissOnboarding();
  OnBoardingViewController& onBoarding();
  // The document view's height follows the header, the banner and the inner area.
  void fitDocument();
  static Task<> openSupportPage(std::weak_ptr<BookListViewController> weakSelf);
  static Task<> openStorePage(std::weak_ptr<BookListViewController> weakSelf);

  DEPENDENCY(LocationsClient, locations_);
  std::shared_ptr<BasicView> theView_;
  weak<ButtonWithImageSpace> storeButton_;
  weak<NSLayoutConstraint> storeButtonWidth_;
  weak<BasicScrollView> scrollView_;
  weak<BasicClipView> clipView_;
  weak<BasicView> contentView_;
  weak<BasicView> onboardingView_;
  weak<NSLayoutConstraint> onBoardingHeight_;
  weak<BasicTextField> headerLabel_;
  weak<NSLayoutConstraint> headerLabelTop_;
  weak<BasicTextField> descriptionLabel_;
  weak<BasicView> innerContentView_;
  weak<NSLayoutConstraint> innerContentTop_;
  weak<NSLayoutConstraint> innerContentHeight_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::shared_ptr<NSStoryboard> libraryStoryboard_;
  std::shared_ptr<AppkitLibraryViewController> appkitLibraryVC_;
  std::shared_ptr<NullLibraryViewController> nullLibraryViewController_;
  Cancellables subscriptions_;
  Cancellables onBoardingSubscriptions_;
  std::shared_ptr<NSViewController> onBoardingSubViewController_;
  std::shared_ptr<NSViewController> currentSubViewController_;
  bool myLibrary_ = true;
  // Set while a wheel event is handed to a scroll view inside the page.
  bool passingWheel_ = false;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::optional<std::string> groupName_;
  std::weak_ptr<NSScrollView> innerScrollView_;
  std::optional<NotificationCenter::Token> enteredFullScreenObserver_;
  std::optional<IndexPath> selectedIndexPath_;
  std::shared_ptr<OnBoardingViewController> onBoardingVC_;
};
