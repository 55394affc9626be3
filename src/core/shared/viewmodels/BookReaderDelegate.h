#pragma once

#include "platform/foundation/URL.h"
#include "platform/lexivane/viewer/JQBookReaderDelegate.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/PublishRelay.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>

class JQAskwynEnrichmentCollection;
class JQAskwynEnrichmentStatusCollection;
class ReaderViewModel;
class ViewerBookViewController;

// The reader's delegate of the viewer and its one fan-out point: every callback
// becomes a stream any reader feature may follow, and the loading placeholder is
// answered from the book's stored page colour. Made over the reader's view model
// (kept) and its viewer (not kept). Main thread only.
class BookReaderDelegate : public JQBookReaderDelegate {
public:
  using OptionalLocation = std::optional<JQBookLocation>;
  using TapWithLocation = std::tuple<NSPoint, NSSize, NSPoint, NSSize>;
  using SelectionChange =
      std::tuple<bool, bool, std::shared_ptr<JQPopupMenuLocation>, std::optional<JQBookTextRange>>;
  using HighlightSelection = std::tuple<JQHighlightToken, std::shared_ptr<JQPopupMenuLocation>, bool>;
  using HighlightCreation = std::tuple<JQHighlightToken, std::string, std::shared_ptr<JQPopupMenuLocation>>;
  using ImageSelection = std::tuple<JQBookLocation, std::string, std::string, std::shared_ptr<JQPopupMenuLocation>>;
  using ScaleChange = std::tuple<double, bool>;
  using PageSize = std::tuple<bool, double, double>;
  using ScrollToEnd = std::tuple<bool, bool>;
  using PageLoadFailure = std::tuple<JQBookLocation, std::string>;

  BookReaderDelegate(std::shared_ptr<ReaderViewModel> readerViewModel,
                     const std::shared_ptr<ViewerBookViewController>& viewer);
  ~BookReaderDelegate() override;

  Observable<URL> openURL() const { return openURL_; }
  // Only present, non-empty locations, the latest one replayed.
  Observable<JQBookLocation> didNavigate() const;
  Observable<JQBookLocation> didScroll() const;
  // Every location, none included, the latest one replayed.
  AnyPublisher<OptionalLocation> didNavigateSubject() const { return didNavigateSubject_; }
  AnyPublisher<OptionalLocation> didScrollSubject() const { return didScrollSubject_; }
  // Navigations and scrolls as they come; a new subscriber first gets the latest of
  // each. Built once.
  const AnyPublisher<OptionalLocation>& locationDidChange();
  Observable<void> unhandledContentTapRelay() const { return unhandledContentTap_; }
  Observable<TapWithLocation> unhandledContentTapWithLocation() const { return unhandledContentTapWithLocation_; }
  Observable<SelectionChange> selectionChanged() const { return selectionChanged_; }
  Observable<HighlightSelection> highlightSelected() const { return highlightSelected_; }
  Observable<HighlightCreation> highlightCreated() const { return highlightCreated_; }
  Observable<ImageSelection> imageSelected() const { return imageSelected_; }
  Observable<void> onNavigationHistoryClearedRelay() const { return onNavigationHistoryCleared_; }
  Observable<void> didStartLoadingPage() const { return didStartLoadingPage_; }
  Observable<void> didFinishLoadingPage() const { return didFinishLoadingPage_; }
  // The viewer's own appearance object, to be customised in place.
  Observable<std::shared_ptr<JQAppearance>> customizeAppearance() const;
  AnyPublisher<void> willBeginScrollZoom() const { return willBeginScrollZoom_; }
  AnyPublisher<void> swipedToChangePage() const { return swipedToChangePage_; }
  AnyPublisher<NSPoint> willBeginScrollDragging() const { return willBeginScrollDragging_; }
  AnyPublisher<std::tuple<NSPoint, NSSize>> didEndScrollDragging() const { return didEndScrollDragging_; }
  AnyPublisher<ScaleChange> fixedLayoutScaleDidChange() const { return fixedLayoutScaleDidChange_; }
  AnyPublisher<void> onUserAttemptedSwipeWhileDisabledRelay() const { return onUserAttemptedSwipeWhileDisabled_; }
  AnyPublisher<void> didEndScrollZooming() const { return didEndScrollZooming_; }
  Observable<void> onUserSwipedPastLastPageRelay() const { return onUserSwipedPastLastPage_; }
  Observable<void> onUserSwipedBeforeFirstPageRelay() const { return onUserSwipedBeforeFirstPage_; }
  Observable<OptionalLocation> didBlockNavigation() const { return didBlockNavigation_; }
  Observable<JQBookLocation> onLongPageLoad() const { return onLongPageLoad_; }
  Observable<PageSize> pageSizeDidChange() const { return pageSizeDidChange_; }
  Observable<bool> didScrollToStart() const { return didScrollToStart_; }
  Observable<ScrollToEnd> didScrollToEnd() const { return didScrollToEnd_; }
  Observable<double> didFastScroll() const { return didFastScroll_; }
  Observable<void> didStopFastScrollingRelay() const { return didStopFastScrolling_; }
  Observable<void> pageLoadCompleteRelay() const { return pageLoadComplete_; }
  Observable<JQAskwynEnrichmentToken> askwynIconClicked() const { return askwynIconClicked_; }
  Observable<PageLoadFailure> pageLoadFailedRelay() const { return pageLoadFailed_; }

  const std::shared_ptr<ReaderViewModel>& readerViewModel() const { return readerViewModel_; }
  std::shared_ptr<ViewerBookViewController> pagingBookVC() const { return pagingBookVC_.lock(); }

  // Shown while an EPUB page without a stored page colour loads; the reader follows
  // the system appearance through them.
  std::shared_ptr<NSImage> defaultPlaceholderImage;
  CGColor defaultPlaceholderBackgroundColor;

  // Handed to the viewer's points of interest at once; nothing once the viewer is gone.
  void setAskwynEnrichmentCollection(const std::shared_ptr<JQAskwynEnrichmentCollection>& collection);
  void setAskwynEnrichmentStatusCollection(const std::shared_ptr<JQAskwynEnrichmentStatusCollection>& collection);

  using JQBookReaderDelegate::didScroll;
  void open(const URL& url) override;
  void didNavigate(const std::optional<JQBookLocation>& location) override;
  void didScroll(const std::optional<JQBookLocation>& location) override;
  void unhandledContentTap() override;
  void unhandledContentTapWithLocation(NSPoint viewportLocation, NSSize viewportSize, NSPoint contentLocation,
                                       NSSize contentSize) override;
  void selectionChanged(bool hasSelectedText, bool canBeHighlighted,
                        const std::shared_ptr<JQPopupMenuLocation>& selectionLocation,
                        const std::optional<JQBookTextRange>& range) override;
  void highlightSelected(JQHighlightToken highlightToken, const std::shared_ptr<JQPopupMenuLocation>& selectionLocation,
                         bool noteIconSelected) override;
  void highlightCreated(JQHighlightToken highlightToken, const std::string& context,
                        const std::shared_ptr<JQPopupMenuLocation>& selectionLocation) override;
  void imageSelected(const JQBookLocation& location, const std::string& path, const std::string& altText,
                     const std::shared_ptr<JQPopupMenuLocation>& selectionLocation) override;
  void askwynIconClicked(JQAskwynEnrichmentToken token) override;
  void onNavigationHistoryCleared() override;
  void showLoadingIndicator() override;
  void hideLoadingIndicator() override;
  void customizeAppearance(const std::shared_ptr<JQAppearance>& appearance) override;
  void userWillBeginScrollZooming() override;
  void userSwipedToChangePage() override;
  void onUserSwipedPastLastPage() override;
  void onUserSwipedBeforeFirstPage() override;
  void didBlockNavigation(const std::optional<JQBookLocation>& location) override;
  void userWillBeginScrollDragging(NSPoint point) override;
  void userDidEndScrollDragging(NSPoint point, NSSize size) override;
  void userDidEndScrollZooming() override;
  void onLongPageLoad(const JQBookLocation& location) override;
  void currentPageSizeUpdated(bool facingPages, double width, double height) override;
  void didScroll(bool toStartOfContent) override;
  void didScroll(bool toEndOfContent, bool contentIsShorterThanPage) override;
  void fixedLayoutScaleDidChange(double scale, bool isZoomedOut) override;
  void didFastScroll(double velocity) override;
  void didStopFastScrolling() override;
  void pageLoadComplete() override;
  void onUserAttemptedSwipeWhileDisabled() override;
  void onPageLoadFailed(const JQBookLocation& location, const std::string& error) override;
  std::shared_ptr<NSImage> placeholderImage(JQContentKindEnum kind) override;
  CGColor placeholderBackgroundColor() override;

private:
  std::optional<std::int64_t> storedContentMode() const;

  PublishRelay<URL> openURL_;
  BehaviorRelay<OptionalLocation> didNavigate_{std::nullopt};
  CurrentValueSubject<OptionalLocation> didNavigateSubject_{std::nullopt};
  BehaviorRelay<OptionalLocation> didScroll_{std::nullopt};
  CurrentValueSubject<OptionalLocation> didScrollSubject_{std::nullopt};
  std::optional<AnyPublisher<OptionalLocation>> locationDidChange_;
  PublishRelay<void> unhandledContentTap_;
  PublishRelay<TapWithLocation> unhandledContentTapWithLocation_;
  PublishRelay<SelectionChange> selectionChanged_;
  PublishRelay<HighlightSelection> highlightSelected_;
  PublishRelay<HighlightCreation> highlightCreated_;
  PublishRelay<ImageSelection> imageSelected_;
  PublishRelay<void> onNavigationHistoryCleared_;
  PublishRelay<void> didStartLoadingPage_;
  PublishRelay<void> didFinishLoadingPage_;
  BehaviorRelay<std::shared_ptr<JQAppearance>> customizeAppearance_{std::shared_ptr<JQAppearance>()};
  PassthroughSubject<void> willBeginScrollZoom_;
  PassthroughSubject<void> swipedToChangePage_;
  PassthroughSubject<NSPoint> willBeginScrollDragging_;
  PassthroughSubject<std::tuple<NSPoint, NSSize>> didEndScrollDragging_;
  PassthroughSubject<ScaleChange> fixedLayoutScaleDidChange_;
  PassthroughSubject<void> onUserAttemptedSwipeWhileDisabled_;
  PassthroughSubject<void> didEndScrollZooming_;
  PublishRelay<void> onUserSwipedPastLastPage_;
  PublishRelay<void> onUserSwipedBeforeFirstPage_;
  PublishRelay<OptionalLocation> didBlockNavigation_;
  PublishRelay<JQBookLocation> onLongPageLoad_;
  PublishRelay<PageSize> pageSizeDidChange_;
  PublishRelay<bool> didScrollToStart_;
  PublishRelay<ScrollToEnd> didScrollToEnd_;
  PublishRelay<double> didFastScroll_;
  PublishRelay<void> didStopFastScrolling_;
  PublishRelay<void> pageLoadComplete_;
  PublishRelay<JQAskwynEnrichmentToken> askwynIconClicked_;
  PublishRelay<PageLoadFailure> pageLoadFailed_;
  std::shared_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<ViewerBookViewController> pagingBookVC_;
};
