#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BasicButton;
class BasicView;
class BookContainerViewController;
class BookmarksViewModel;
class BookmarkViewModel;
class BookReaderDelegate;
class BookState;
class BookViewModel;
class ButtonWithImageSpace;
class InfoViewController;
class NavBarSlider;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class NSTextField;
class NSView;
class Popovers;
class ReaderViewModel;
class TOCCoordinator;
class TintedImageButton;
class Timer;
class ViewerBookViewController;

// The bar below every reader page: previous and next page, the page-label field with
// "/" and the last page number, the location slider, the bookmark button and "Back to
// Page". It follows the reader's position, turns pages (label to label when the content
// scrolls), toggles the current page's bookmark and answers the book menu. Scene
// "NavBarViewController" of the "Navbar" storyboard. Main thread only.
class NavBarViewController : public NSViewController, public AnalyticsLoggable {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;
  using Bookmarks = std::vector<std::shared_ptr<BookmarkViewModel>>;

  // The bar's height; the reader gives its host this height.
  static constexpr CGFloat barHeight = 44;

  static constexpr double focusRestoreDelay = 1.0;
  static constexpr double backToPageHoldOff = 1.0;
  static constexpr double pageLabelChangeMark = 1.0;
  static constexpr double tipCloseDelay = 5.0;

  NavBarViewController();
  explicit NavBarViewController(const NSCoder& coder);
  ~NavBarViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void populate(const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                        const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                        const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                        const std::shared_ptr<TintedImageButton>& workbookButton,
                        const std::shared_ptr<BookmarksViewModel>& bookmarksViewModel,
                        const std::shared_ptr<BookContainerViewController>& bookContainerViewController,
                        const std::shared_ptr<BookState>& bookState,
                        const std::shared_ptr<TOCCoordinator>& tocCoordinator);

  // Page turning and labels. True turns the viewer's page whatever the layout.
  virtual void nextPage(bool viewerPageOnly);
  virtual void previousPage();
  virtual void updatePageLabels(const PageLabels& pageLabels);
  virtual void updateLocation(const JQBookLocation& location);
  virtual void updatePageButtons();
  virtual void goToPageLabel(const std::string& text);
  void pageLabelChanged();
  void resetPageLabelChange();
  void sliderChanged();

  // Back to page.
  virtual void backToPreviousPage();
  bool isBackToPageButtonVisible() const;
  void refreshBackToPageButton();
  void suppressBackToPageButton();

  // The book menu.
  bool hasNextPage() const;
  bool hasPreviousPage() const;
  bool isAtBookStart() const;
  void goToBookStart();
  // None without a reader, or when its reader cannot set facing pages.
  std::optional<bool> prefersFacingPages() const;

  // Bookmarks.
  std::shared_ptr<BookmarkViewModel> currentPageBookmark() const;
  void updateBookmarkButton();
  void toggleBookmark();
  virtual void addBookmark();
  virtual std::optional<std::string> unbookmarkedCurrentPageLabel() const;
  void showBookmarkTipIfNeeded();
  void showInstructionPopup(const std::string& text, const std::shared_ptr<NSView>& anchor,
                            const std::shared_ptr<NSImage>& image);
  void closePopup();
  bool hasSeenBookmarkTooltip() const;
  void setHasSeenBookmarkTooltip();
  const std::shared_ptr<InfoViewController>& infoPopupVC();

  // Focus after a navigation the bar started.
  void scheduleFocusRestore();
  // Until the focus is restored, a click elsewhere in the window gives up the restore.
  void watchForClicksElsewhere();
  void restoreFocusAfterNavigate();

  // Outlets.
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<TintedImageButton> bookmarkButton() const { return bookmarkButton_.get(); }
  std::shared_ptr<NavBarSlider> bookLocationSlider() const { return bookLocationSlider_.get(); }
  std::shared_ptr<BasicButton> prevPageButton() const { return prevPageButton_.get(); }
  std::shared_ptr<NSTextField> pageLabel() const { return pageLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> pageLabelWidthConstraint() const { return pageLabelWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> pageLabelTrailingConstraint() const
  {
    return pageLabelTrailingConstraint_.get();
  }
  std::shared_ptr<NSTextField> slashLabel() const { return slashLabel_.get(); }
  std::shared_ptr<NSTextField> lastPageLabel() const { return lastPageLabel_.get(); }
  std::shared_ptr<BasicButton> nextPageButton() const { return nextPageButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> backToPreviousPageButton() const { return backToPreviousPageButton_.get(); }

  BehaviorRelay<std::string> goToPageRequests{std::string()};
  bool isPaginated = false;

  const PageLabels& cachedPageLabels() const { return cachedPageLabels_; }
  // The early name of the list, kept for the panels' tests.
  const PageLabels& pageLabels() const { return cachedPageLabels_; }
  std::optional<std::size_t> pageLabelIndex() const { return pageLabelIndex_; }
  const std::optional<JQBookLocation>& currentLocation() const { return currentLocation_; }
  bool isPagelabelChange() const { return isPagelabelChange_; }
  bool pageIsAtBottom() const { return pageIsAtBottom_; }
  bool continuousScrollOn() const { return continuousScrollOn_; }
  bool isRtoL() const { return isRtoL_; }
  const Bookmarks& bookmarks() const { return bookmarks_; }
  const std::shared_ptr<Popovers>& instructionPopup() const { return instructionPopup_; }
  bool focusNextPageAfterNavigate() const { return focusNextPageAfterNavigate_; }
  bool focusPrevPageAfterNavigate() const { return focusPrevPageAfterNavigate_; }
  bool focusSelectPageAfterNavigate() const { return focusSelectPageAfterNavigate_; }

  // The largest label that reads as a whole positive-or-not integer; none when none.
  static std::optional<int> largestIntegerLabel(const PageLabels& labels);

private:
  std::weak_ptr<NavBarViewController> weakSelf();
  void registerActions();
  void bindReader();
  void bindBookmarks();
  void showBookmarked(bool bookmarked);
  // A page-label jump to the entry at `index`.
  void jumpToLabel(std::size_t index);
  void sendUserChangedPage();
  bool bookIsPDF() const;
  void setLastPageText(int number);

  std::shared_ptr<BasicView> theView_;
  weak<TintedImageButton> bookmarkButton_;
  weak<NavBarSlider> bookLocationSlider_;
  weak<BasicButton> prevPageButton_;
  weak<NSTextField> pageLabel_;
  weak<NSLayoutConstraint> pageLabelWidthConstraint_;
  weak<NSLayoutConstraint> pageLabelTrailingConstraint_;
  weak<NSTextField> slashLabel_;
  weak<NSTextField> lastPageLabel_;
  weak<BasicButton> nextPageButton_;
  weak<ButtonWithImageSpace> backToPreviousPageButton_;

  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<BookmarksViewModel> bookmarksViewModel_;
  std::weak_ptr<BookContainerViewController> bookContainerViewController_;
  std::weak_ptr<TintedImageButton> workbookButton_;
  std::weak_ptr<TOCCoordinator> tocCoordinator_;
  DisposeBag disposeBag_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::shared_ptr<Popovers> instructionPopup_;
  bool haveShownBookmarkHelp_ = false;
  Bookmarks bookmarks_;
  bool continuousScrollOn_ = false;
  std::shared_ptr<Timer> popupCloseTimer_;
  std::optional<JQBookLocation> currentLocation_;
  PageLabels cachedPageLabels_;
  std::optional<std::size_t> pageLabelIndex_;
  // The labels jumped to since the last quiet second, first and last: presses that come
  // faster than the viewer reports each go one label on.
  std::optional<std::pair<std::size_t, std::size_t>> labelJumps_;
  bool isPagelabelChange_ = false;
  bool pageIsAtBottom_ = false;
  bool ignoreForwardBack_ = false;
  bool isRtoL_ = false;
  Cancellables subscriptions_;
  bool focusNextPageAfterNavigate_ = false;
  bool focusPrevPageAfterNavigate_ = false;
  bool focusSelectPageAfterNavigate_ = false;
  std::shared_ptr<void> clicksElsewhere_;
  std::shared_ptr<BookState> bookState_;
  std::shared_ptr<NSStoryboard> navbarStoryboard_;
  std::shared_ptr<InfoViewController> infoPopupVC_;
};
