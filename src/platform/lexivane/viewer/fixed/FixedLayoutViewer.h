#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutScale.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FixedLayoutBook;

// Shows a fixed-layout book page by page (two side by side when facing pages are
// preferred and the view is wide enough), at a scale or fitted to the view, and turns
// its pages. Pages are drawn at the current scale when they are to be seen; the next
// spread is drawn ahead on a later turn of the main queue, and the last few drawings
// are kept. Its widget (detail/FixedLayoutViewerWidget.h) is made on first use. Main
// thread only.
class FixedLayoutViewer {
public:
  // The view's side of the reader's delegate; each is optional.
  struct Callbacks {
    std::function<void(const JQBookLocation& location)> didNavigate;
    std::function<void(const JQBookLocation& location)> didBlockNavigation;
    std::function<void(double scale, bool isZoomedOut)> fixedLayoutScaleDidChange;
    // What is shown at once, in points at the current scale.
    std::function<void(bool facingPages, double width, double height)> currentPageSizeUpdated;
    std::function<void(const JQBookLocation& location)> onPageLoadFailed;
    // The first pages were drawn.
    std::function<void()> pageLoadComplete;
    std::function<void()> didScrollToStartOfContent;
    std::function<void()> didScrollToEndOfContent;
    // A key turned, or tried to turn, past either end.
    std::function<void()> onUserSwipedPastLastPage;
    std::function<void()> onUserSwipedBeforeFirstPage;
  };

  // Views at least this wide show facing pages when they are preferred.
  static constexpr double facingPagesMinimumWidth = 1000;
  // Between the two pages of a spread, in points at scale 1.
  static constexpr double pageGap = 8;
  // Page drawings kept: at most this many, and beyond the two last drawn, no more than
  // this many bytes in all.
  static constexpr std::size_t cachedDrawings = 6;
  static constexpr std::int64_t cachedBytes = 128ll << 20;
  // A page is never drawn with more pixels than this (a page of 200 inches at four
  // times would need gigabytes): past it, the drawing is made smaller and stretched.
  static constexpr std::int64_t largestDrawing = 24'000'000;

  struct Pixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
  };
  // The pixels a page of that size in points is drawn with at the scale and the
  // screen's pixel ratio.
  static Pixels drawingPixels(FixedLayoutScale::Size page, double scale, double devicePixelRatio);

  FixedLayoutViewer(std::shared_ptr<FixedLayoutBook> book, Callbacks callbacks);
  ~FixedLayoutViewer();
  FixedLayoutViewer(const FixedLayoutViewer&) = delete;
  FixedLayoutViewer& operator=(const FixedLayoutViewer&) = delete;

  const std::shared_ptr<FixedLayoutBook>& book() const;

  // The room for the pages, in points; the widget sets it as it is resized.
  void setViewSize(FixedLayoutScale::Size size);
  FixedLayoutScale::Size viewSize() const;

  double scale() const;
  void setScale(double scale);
  void fitToWidth();
  void fitToHeight();
  bool isFitToWidth() const;
  bool isFitToHeight() const;
  bool isZoomedOut() const;

  bool canSetFacingPages() const;
  bool preferFacingPages() const;
  void setPreferFacingPages(bool prefer);
  // Facing pages are preferred and the view is wide enough.
  bool showsFacingPages() const;

  // The pages shown now, first to last.
  std::vector<std::int32_t> visiblePages() const;
  // The first page shown.
  JQBookLocation currentLocation() const;
  // Shows the page holding the location; another book's location or no such page is
  // refused (didBlockNavigation) and false.
  bool navigate(const JQBookLocation& location);
  bool hasNextPage() const;
  bool hasPreviousPage() const;
  void nextPage();
  void previousPage();

  // Marks every occurrence of the text on the pages shown; "" clears.
  void setSearchTerm(const std::string& term);
  // Where the marks are on a page, in points.
  std::vector<std::vector<NSPoint>> searchMarks(std::int32_t index) const;

  // Draws the pages to be seen now that are not drawn yet (painting does it too).
  void drawVisiblePages();
  // Page drawings made so far (each page at each size counts once).
  std::int64_t drawingsMade() const;

  struct Impl;
  Impl& impl() const { return *impl_; }

private:
  std::unique_ptr<Impl> impl_;
};
