#pragma once

#include "platform/lexivane/content/JQAttributionFormatEnum.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQHighlightToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class JQAppearance;
class JQBookContentControls;
class JQBookReaderDelegate;
class JQBookSpeechController;
class JQContentPointOfInterestSet;
class JQTaskDelegateForString;

// The viewer of an open book as the application drives it. Every member runs on the
// main thread and returns at once; what a navigation leads to is reported later
// through the delegate's didNavigate.
class JQBookReaderProtocol {
public:
  // The flags of clearNavigationHistory(onPageTurn:) and clearNavigationHistory(onScroll:).
  struct OnPageTurn {
    bool value = false;
  };
  struct OnScroll {
    bool value = false;
  };

  virtual ~JQBookReaderProtocol() = default;

  virtual std::shared_ptr<Book> book() const = 0;
  // Held weakly.
  virtual std::shared_ptr<JQBookReaderDelegate> bookReaderDelegate() const = 0;
  virtual void setBookReaderDelegate(const std::shared_ptr<JQBookReaderDelegate>& delegate) = 0;

  // Between the two the layout is scaled, not redone; the end lays out again keeping
  // the current location.
  virtual void beginAnimatedResize() = 0;
  virtual void endAnimatedResize() = 0;
  // Asks the delegate for the placeholder image and colour again and redraws it.
  virtual void refreshPlaceholder() = 0;
  // How far past the ends the content may be dragged, as a fraction of the view.
  virtual void setOverscrollPercentage(double fraction) = 0;
  // 0: points of interest only in the application's margin; 1: inline icons too.
  virtual void setContentPointOfInterestRenderingStyle(std::int32_t style) = 0;
  virtual void setScrollBarVisibility(bool hideVertical, bool hideHorizontal) = 0;
  virtual std::shared_ptr<JQAppearance> appearance() const = 0;
  // For a reflowable book when the configuration enables them; none otherwise.
  virtual std::shared_ptr<JQBookContentControls> contentControls() = 0;
  virtual std::shared_ptr<JQContentPointOfInterestSet> contentPointOfInterestSet() = 0;
  // A new speech controller over the book; none when no voice can speak.
  virtual std::shared_ptr<JQBookSpeechController> createSpeechController() = 0;

  // Navigation.
  // The page holding the location (paginated) or the location at the top (continuous);
  // another book's location or one out of range is refused with didBlockNavigation.
  // The place left goes on the back list.
  virtual void navigate(const JQBookLocation& location) = 0;
  // One page, or one spread with facing pages, across chapters.
  virtual void nextPage() = 0;
  virtual void previousPage() = 0;
  virtual bool hasNextPage() const = 0;
  virtual bool hasPreviousPage() const = 0;
  virtual bool canGoBack() const = 0;
  virtual void back() = 0;
  // The first entry is the place back() returns to.
  virtual std::vector<JQBookLocation> backNavigationList() const = 0;
  virtual std::vector<JQBookLocation> forwardNavigationList() const = 0;
  virtual void clearNavigationHistory() = 0;
  // Whether a page turn, or a scroll, clears the history from now on; the call made
  // last decides.
  virtual void clearNavigationHistory(OnPageTurn onPageTurn) = 0;
  virtual void clearNavigationHistory(OnScroll onScroll) = 0;

  // Display.
  virtual bool isBookReflowable() const = 0;
  virtual bool canResizeText() const = 0;
  virtual std::int32_t textSize() const = 0;
  // Clamped to the range; keeps the place.
  virtual void setTextSize(std::int32_t size) = 0;
  virtual std::int32_t minTextSize() const = 0;
  virtual std::int32_t maxTextSize() const = 0;
  virtual bool canScale() const = 0;
  virtual double scale() const = 0;
  virtual void setScale(double scale) = 0;
  virtual double minScale() const = 0;
  virtual double maxScale() const = 0;
  virtual bool canFitToWidth() const = 0;
  virtual bool canFitToHeight() const = 0;
  virtual void fitToWidth() = 0;
  virtual void fitToHeight() = 0;
  virtual bool isFitToWidth() const = 0;
  virtual bool isFitToHeight() const = 0;
  virtual bool canSetFacingPages() const = 0;
  virtual bool preferFacingPages() const = 0;
  virtual void setPreferFacingPages(bool prefer) = 0;
  virtual bool canSetContinuousScroll() const = 0;
  virtual bool continuousScroll() const = 0;
  virtual void setContinuousScroll(bool continuous) = 0;
  virtual bool swipeOrientationVertical() const = 0;
  virtual void setSwipeOrientationVertical(bool vertical) = 0;
  virtual bool fastHighlightMode() const = 0;
  virtual void setFastHighlightMode(bool fast) = 0;

  // Selection, highlights, clipboard.
  virtual void clearTextSelection() = 0;
  // Answers on a later turn: the selected text, or "" with an error (404) when nothing
  // is selected. The delegate is kept until it is answered.
  virtual void getSelectionTextAsync(const std::shared_ptr<JQTaskDelegateForString>& delegate) = 0;
  // A highlight of the selection with the active highlighter, reported through
  // highlightCreated with the context; nothing without a selection.
  virtual void highlightSelectedText(const std::string& context) = 0;
  // The text, and after a blank line the citation in that format unless it is none.
  virtual void copySelectedText(JQAttributionFormatEnum attribution) = 0;
  virtual void copyHighlightText(JQHighlightToken highlightToken, JQAttributionFormatEnum attribution) = 0;
  // Marks every occurrence of the text; "" clears the marks.
  virtual void search(const std::string& text) = 0;
  // Bookmarks the first location of the current page; false when that page has one.
  virtual bool makeUserBookmark() = 0;
};
