#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQContentKindEnum.h"
#include "platform/lexivane/books/JQHighlightToken.h"

#include <memory>
#include <optional>
#include <string>

class JQAppearance;
class JQPopupMenuLocation;
class NSImage;
class URL;

// What the viewer tells the application, on the main thread, synchronously, in the
// order things happen. Every callback does nothing unless overridden.
class JQBookReaderDelegate {
public:
  virtual ~JQBookReaderDelegate() = default;

  // A click on an external link of an allowed scheme; internal links navigate.
  virtual void open(const URL& /*url*/) {}
  // After every arrival: opening, navigate(to:), a page turn, back, a chapter change, a link.
  virtual void didNavigate(const std::optional<JQBookLocation>& /*location*/) {}
  // Continuous mode: a scroll settled (at most every 0.25 s).
  virtual void didScroll(const std::optional<JQBookLocation>& /*location*/) {}
  // A click on nothing in particular.
  virtual void unhandledContentTap() {}
  virtual void unhandledContentTapWithLocation(NSPoint /*viewportLocation*/, NSSize /*viewportSize*/, NSPoint /*contentLocation*/,
                                               NSSize /*contentSize*/)
  {
  }
  // A selection was made, changed or cleared. canBeHighlighted is false for a selection
  // that crosses chapters or lies inside a subscribed highlight.
  virtual void selectionChanged(bool /*hasSelectedText*/, bool /*canBeHighlighted*/,
                                const std::shared_ptr<JQPopupMenuLocation>& /*selectionLocation*/,
                                const std::optional<JQBookTextRange>& /*range*/)
  {
  }
  // A click on a highlight or on its note icon.
  virtual void highlightSelected(JQHighlightToken /*highlightToken*/,
                                 const std::shared_ptr<JQPopupMenuLocation>& /*selectionLocation*/, bool /*noteIconSelected*/)
  {
  }
  virtual void highlightCreated(JQHighlightToken /*highlightToken*/, const std::string& /*context*/,
                                const std::shared_ptr<JQPopupMenuLocation>& /*selectionLocation*/)
  {
  }
  // A click on a figure (when the configuration enables selecting images).
  virtual void imageSelected(const JQBookLocation& /*location*/, const std::string& /*path*/, const std::string& /*altText*/,
                             const std::shared_ptr<JQPopupMenuLocation>& /*selectionLocation*/)
  {
  }
  // A click on an inline study-question icon (rendering style 1).
  virtual void askwynIconClicked(JQAskwynEnrichmentToken /*token*/) {}
  virtual void onNavigationHistoryCleared() {}
  // Around laying out a chapter.
  virtual void showLoadingIndicator() {}
  virtual void hideLoadingIndicator() {}
  // Once after opening and after each display change; set colours on the object in place.
  virtual void customizeAppearance(const std::shared_ptr<JQAppearance>& /*appearance*/) {}
  virtual void userWillBeginScrollZooming() {}
  // A swipe or wheel step turned the page.
  virtual void userSwipedToChangePage() {}
  virtual void onUserSwipedPastLastPage() {}
  virtual void onUserSwipedBeforeFirstPage() {}
  // A navigation was refused: another book's location, or one out of range.
  virtual void didBlockNavigation(const std::optional<JQBookLocation>& /*location*/) {}
  virtual void userWillBeginScrollDragging(NSPoint /*point*/) {}
  virtual void userDidEndScrollDragging(NSPoint /*point*/, NSSize /*size*/) {}
  virtual void userDidEndScrollZooming() {}
  // A chapter still loading after 3 s.
  virtual void onLongPageLoad(const JQBookLocation& /*location*/) {}
  // The page size changed; the flag tells facing pages.
  virtual void currentPageSizeUpdated(bool /*facingPages*/, double /*width*/, double /*height*/) {}
  // The start of the book was reached (true) or left (false).
  virtual void didScroll(bool /*toStartOfContent*/) {}
  // The end of the book was reached (true) or left (false).
  virtual void didScroll(bool /*toEndOfContent*/, bool /*contentIsShorterThanPage*/) {}
  // Pre-paginated books.
  virtual void fixedLayoutScaleDidChange(double /*scale*/, bool /*isZoomedOut*/) {}
  // A scroll faster than 3 000 points per second, and its end.
  virtual void didFastScroll(double /*velocity*/) {}
  virtual void didStopFastScrolling() {}
  // The first page of a chapter is drawn.
  virtual void pageLoadComplete() {}
  virtual void onUserAttemptedSwipeWhileDisabled() {}
  // A chapter could not be read; the rest of the book stays usable.
  virtual void onPageLoadFailed(const JQBookLocation& /*location*/, const std::string& /*error*/) {}
  // Asked whenever the loading placeholder is drawn.
  virtual std::shared_ptr<NSImage> placeholderImage(JQContentKindEnum /*kind*/) { return nullptr; }
  virtual CGColor placeholderBackgroundColor() { return {1, 1, 1, 1}; }
  virtual void imageDoubleClicked(const JQBookLocation& /*location*/, const std::string& /*path*/) {}
};
