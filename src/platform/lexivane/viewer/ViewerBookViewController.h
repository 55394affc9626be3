#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/lexivane/viewer/ViewerPresentation.h"

#include <functional>
#include <memory>
#include <optional>

class Book;

// The viewer of an open book: a view controller whose view shows the book's pages, and
// the JQBookReaderProtocol the application drives. Reflowable EPUB chapters are laid out
// as rich text, in page-height slices (paginated) or stacked in one scroll
// (continuous). Made by init(book:); main thread only.
class ViewerBookViewController : public NSViewController, public JQBookReaderProtocol {
public:
  // Opens the book's content on a worker. Throws BookOpenError: notOnDevice (its content
  // is not on the device), contentCorrupted (the container or package cannot be read),
  // formatNoLongerSupported (neither EPUB nor PDF), appVersionUpdateRequired (a package
  // version above 3), other(text) for anything else. A PDF or a pre-paginated EPUB shows
  // fixed pages. The viewer starts at the last position read, else at the book's default
  // location.
  static Task<std::shared_ptr<ViewerBookViewController>> init(std::shared_ptr<Book> book);

  struct Impl;
  explicit ViewerBookViewController(std::unique_ptr<Impl> impl);
  ~ViewerBookViewController() override;

  void loadView() override;
  void viewWillAppear() override;
  void viewDidAppear() override;
  void viewWillDisappear() override;
  void viewDidDisappear() override;
  void viewDidLayout() override;

  std::shared_ptr<Book> book() const override;
  std::shared_ptr<JQBookReaderDelegate> bookReaderDelegate() const override;
  void setBookReaderDelegate(const std::shared_ptr<JQBookReaderDelegate>& delegate) override;
  void beginAnimatedResize() override;
  void endAnimatedResize() override;
  void refreshPlaceholder() override;
  void setOverscrollPercentage(double fraction) override;
  void setContentPointOfInterestRenderingStyle(std::int32_t style) override;
  void setScrollBarVisibility(bool hideVertical, bool hideHorizontal) override;
  std::shared_ptr<JQAppearance> appearance() const override;
  std::shared_ptr<JQBookContentControls> contentControls() override;
  std::shared_ptr<JQContentPointOfInterestSet> contentPointOfInterestSet() override;
  std::shared_ptr<JQBookSpeechController> createSpeechController() override;

  void navigate(const JQBookLocation& location) override;
  // As navigate, showing the place amid the text around it: a search hit's line whole,
  // with lines above it.
  void navigateShowingContext(const JQBookLocation& location);
  void nextPage() override;
  void previousPage() override;
  bool hasNextPage() const override;
  bool hasPreviousPage() const override;
  bool canGoBack() const override;
  void back() override;
  std::vector<JQBookLocation> backNavigationList() const override;
  std::vector<JQBookLocation> forwardNavigationList() const override;
  void clearNavigationHistory() override;
  void clearNavigationHistory(OnPageTurn onPageTurn) override;
  void clearNavigationHistory(OnScroll onScroll) override;

  bool isBookReflowable() const override;
  bool canResizeText() const override;
  std::int32_t textSize() const override;
  void setTextSize(std::int32_t size) override;
  std::int32_t minTextSize() const override;
  std::int32_t maxTextSize() const override;
  bool canScale() const override;
  double scale() const override;
  void setScale(double scale) override;
  double minScale() const override;
  double maxScale() const override;
  bool canFitToWidth() const override;
  bool canFitToHeight() const override;
  void fitToWidth() override;
  void fitToHeight() override;
  bool isFitToWidth() const override;
  bool isFitToHeight() const override;
  bool canSetFacingPages() const override;
  bool preferFacingPages() const override;
  void setPreferFacingPages(bool prefer) override;
  bool canSetContinuousScroll() const override;
  bool continuousScroll() const override;
  void setContinuousScroll(bool continuous) override;
  bool swipeOrientationVertical() const override;
  void setSwipeOrientationVertical(bool vertical) override;
  bool fastHighlightMode() const override;
  void setFastHighlightMode(bool fast) override;

  void clearTextSelection() override;
  void getSelectionTextAsync(const std::shared_ptr<JQTaskDelegateForString>& delegate) override;
  void highlightSelectedText(const std::string& context) override;
  void copySelectedText(JQAttributionFormatEnum attribution) override;
  void copyHighlightText(JQHighlightToken highlightToken, JQAttributionFormatEnum attribution) override;
  void search(const std::string& text) override;
  bool makeUserBookmark() override;

  // For the framework's own parts (speech, points of interest, tests).
  // Where the reader is: the first location of the page, or the top of the view.
  std::optional<JQBookLocation> currentLocation() const;
  // A passing mark over a range (the words being spoken), drawn like a selection but
  // not one; none removes it.
  void setTemporaryMark(const std::optional<JQBookTextRange>& range);
  // Rectangles of the view (y down from its top) that show the range now.
  std::vector<NSRect> rectsForRange(const JQBookTextRange& range) const;
  ViewerPresentation& presentation() const;

private:
  void navigate(const JQBookLocation& location, bool showingContext);

  std::unique_ptr<Impl> impl_;
};
