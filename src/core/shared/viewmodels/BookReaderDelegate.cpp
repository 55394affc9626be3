#include "core/shared/viewmodels/BookReaderDelegate.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/reactive/operators/CompactMap.h"
#include "platform/reactive/operators/Merge.h"

namespace {

CGColor pageColor(const char* hex) { return colorWithHexString(hex)->cgColor(); }

// Neither none nor an empty place reaches those who follow where the reader is.
Observable<JQBookLocation> presentOnly(const Observable<std::optional<JQBookLocation>>& relay)
{
  return relay.compactMap([](const std::optional<JQBookLocation>& location) {
    return location && !location->isEmpty() ? location : std::nullopt;
  });
}

} // namespace

BookReaderDelegate::BookReaderDelegate(std::shared_ptr<ReaderViewModel> readerViewModel,
                                       const std::shared_ptr<ViewerBookViewController>& viewer)
    : defaultPlaceholderImage(NSImage::imageNamed("default-desktop")),
      defaultPlaceholderBackgroundColor(pageColor("#ffffff")), readerViewModel_(std::move(readerViewModel)),
      pagingBookVC_(viewer)
{
}

BookReaderDelegate::~BookReaderDelegate() = default;

Observable<JQBookLocation> BookReaderDelegate::didNavigate() const { return presentOnly(didNavigate_.asObservable()); }

Observable<JQBookLocation> BookReaderDelegate::didScroll() const { return presentOnly(didScroll_.asObservable()); }

Observable<std::shared_ptr<JQAppearance>> BookReaderDelegate::customizeAppearance() const
{
  return customizeAppearance_.compactMap(
      [](const std::shared_ptr<JQAppearance>& appearance) -> std::optional<std::shared_ptr<JQAppearance>> {
        if (!appearance)
          return std::nullopt;
        return appearance;
      });
}

const AnyPublisher<BookReaderDelegate::OptionalLocation>& BookReaderDelegate::locationDidChange()
{
  if (!locationDidChange_)
    locationDidChange_ = Observable<OptionalLocation>::merge(didNavigateSubject(), didScrollSubject()).eraseToAnyPublisher();
  return *locationDidChange_;
}

void BookReaderDelegate::setAskwynEnrichmentCollection(const std::shared_ptr<JQAskwynEnrichmentCollection>& collection)
{
  assertMainThread("BookReaderDelegate.setAskwynEnrichmentCollection");
  auto viewer = pagingBookVC_.lock();
  if (auto set = viewer ? viewer->contentPointOfInterestSet() : nullptr)
    set->setAskwynEnrichmentCollection(collection);
}

void BookReaderDelegate::setAskwynEnrichmentStatusCollection(
    const std::shared_ptr<JQAskwynEnrichmentStatusCollection>& collection)
{
  assertMainThread("BookReaderDelegate.setAskwynEnrichmentStatusCollection");
  auto viewer = pagingBookVC_.lock();
  if (auto set = viewer ? viewer->contentPointOfInterestSet() : nullptr)
    set->setAskwynEnrichmentStatusCollection(collection);
}

void BookReaderDelegate::open(const URL& url) { openURL_.accept(url); }

void BookReaderDelegate::didNavigate(const std::optional<JQBookLocation>& location)
{
  assertMainThread("BookReaderDelegate.didNavigate");
  didNavigate_.accept(location);
  didNavigateSubject_.send(location);
}

void BookReaderDelegate::didScroll(const std::optional<JQBookLocation>& location)
{
  assertMainThread("BookReaderDelegate.didScroll");
  didScroll_.accept(location);
  didScrollSubject_.send(location);
}

void BookReaderDelegate::unhandledContentTap() { unhandledContentTap_.accept(); }

void BookReaderDelegate::unhandledContentTapWithLocation(NSPoint viewportLocation, NSSize viewportSize,
                                                         NSPoint contentLocation, NSSize contentSize)
{
  unhandledContentTapWithLocation_.accept({viewportLocation, viewportSize, contentLocation, contentSize});
}

void BookReaderDelegate::selectionChanged(bool hasSelectedText, bool canBeHighlighted,
                                          const std::shared_ptr<JQPopupMenuLocation>& selectionLocation,
                                          const std::optional<JQBookTextRange>& range)
{
  selectionChanged_.accept({hasSelectedText, canBeHighlighted, selectionLocation, range});
}

void BookReaderDelegate::highlightSelected(JQHighlightToken highlightToken,
                                           const std::shared_ptr<JQPopupMenuLocation>& selectionLocation,
                                           bool noteIconSelected)
{
  highlightSelected_.accept({highlightToken, selectionLocation, noteIconSelected});
}

void BookReaderDelegate::highlightCreated(JQHighlightToken highlightToken, const std::string& context,
                                          const std::shared_ptr<JQPopupMenuLocation>& selectionLocation)
{
  highlightCreated_.accept({highlightToken, context, selectionLocation});
}

void BookReaderDelegate::imageSelected(const JQBookLocation& location, const std::string& path,
                                       const std::string& altText,
                                       const std::shared_ptr<JQPopupMenuLocation>& selectionLocation)
{
  if (selectionLocation)
    imageSelected_.accept({location, path, altText, selectionLocation});
}

void BookReaderDelegate::askwynIconClicked(JQAskwynEnrichmentToken token) { askwynIconClicked_.accept(token); }
void BookReaderDelegate::onNavigationHistoryCleared() { onNavigationHistoryCleared_.accept(); }
void BookReaderDelegate::showLoadingIndicator() { didStartLoadingPage_.accept(); }
void BookReaderDelegate::hideLoadingIndicator() { didFinishLoadingPage_.accept(); }

void BookReaderDelegate::customizeAppearance(const std::shared_ptr<JQAppearance>& appearance)
{
  customizeAppearance_.accept(appearance);
}

void BookReaderDelegate::userWillBeginScrollZooming() { willBeginScrollZoom_.send(); }
void BookReaderDelegate::userSwipedToChangePage() { swipedToChangePage_.send(); }
void BookReaderDelegate::onUserSwipedPastLastPage() { onUserSwipedPastLastPage_.accept(); }
void BookReaderDelegate::onUserSwipedBeforeFirstPage() { onUserSwipedBeforeFirstPage_.accept(); }

void BookReaderDelegate::didBlockNavigation(const std::optional<JQBookLocation>& location)
{
  didBlockNavigation_.accept(location);
}

void BookReaderDelegate::userWillBeginScrollDragging(NSPoint point) { willBeginScrollDragging_.send(point); }

void BookReaderDelegate::userDidEndScrollDragging(NSPoint point, NSSize size)
{
  didEndScrollDragging_.send({point, size});
}

void BookReaderDelegate::userDidEndScrollZooming() { didEndScrollZooming_.send(); }
void BookReaderDelegate::onLongPageLoad(const JQBookLocation& location) { onLongPageLoad_.accept(location); }

void BookReaderDelegate::currentPageSizeUpdated(bool facingPages, double width, double height)
{
  pageSizeDidChange_.accept({facingPages, width, height});
}

void BookReaderDelegate::didScroll(bool toStartOfContent) { didScrollToStart_.accept(toStartOfContent); }

void BookReaderDelegate::didScroll(bool toEndOfContent, bool contentIsShorterThanPage)
{
  didScrollToEnd_.accept({toEndOfContent, contentIsShorterThanPage});
}

void BookReaderDelegate::fixedLayoutScaleDidChange(double scale, bool isZoomedOut)
{
  fixedLayoutScaleDidChange_.send({scale, isZoomedOut});
}

void BookReaderDelegate::didFastScroll(double velocity) { didFastScroll_.accept(velocity); }
void BookReaderDelegate::didStopFastScrolling() { didStopFastScrolling_.accept(); }
void BookReaderDelegate::pageLoadComplete() { pageLoadComplete_.accept(); }
void BookReaderDelegate::onUserAttemptedSwipeWhileDisabled() { onUserAttemptedSwipeWhileDisabled_.send(); }

void BookReaderDelegate::onPageLoadFailed(const JQBookLocation& location, const std::string& error)
{
  pageLoadFailed_.accept({location, error});
}

std::shared_ptr<NSImage> BookReaderDelegate::placeholderImage(JQContentKindEnum kind)
{
  assertMainThread("BookReaderDelegate.placeholderImage");
  if (kind == JQContentKindEnum::pdf)
    return NSImage::imageNamed("PDF_skeletonScreen");
  if (kind != JQContentKindEnum::epub)
    return nullptr;
  const auto mode = storedContentMode();
  if (!mode)
    return defaultPlaceholderImage;
  switch (*mode) {
  case 1:
    return NSImage::imageNamed("night-desktop");
  case 2:
    return NSImage::imageNamed("sepia-desktop");
  case 3:
    return NSImage::imageNamed("cyan-desktop");
  default:
    return NSImage::imageNamed("default-desktop");
  }
}

CGColor BookReaderDelegate::placeholderBackgroundColor()
{
  assertMainThread("BookReaderDelegate.placeholderBackgroundColor");
  const auto book = readerViewModel_ && readerViewModel_->bookViewModel ? readerViewModel_->bookViewModel->book() : nullptr;
  if (!book || book->contentKind() != JQContentKindEnum::epub)
    return pageColor("#ffffff");
  const auto mode = storedContentMode();
  if (!mode)
    return defaultPlaceholderBackgroundColor;
  switch (*mode) {
  case 0:
    return pageColor("#ffffff");
  case 1:
    return pageColor("#2f2f38");
  case 2:
    return pageColor("#e7dcd1");
  case 3:
    return pageColor("#d8e8f0");
  default:
    return defaultPlaceholderBackgroundColor;
  }
}

std::optional<std::int64_t> BookReaderDelegate::storedContentMode() const
{
  return readerViewModel_ ? readerViewModel_->storedContentMode() : std::nullopt;
}
