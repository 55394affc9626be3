#pragma once

#include "platform/foundation/Cancellable.h"
#include "platform/lexivane/viewer/ViewerPresentation.h"
#include "platform/lexivane/viewer/detail/ChapterLayout.h"
#include "platform/lexivane/viewer/detail/ReaderSettings.h"

#include <QImage>
#include <QPointF>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class JQImage;
class PageWidget;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;
class ZipContainer;
struct BookText;

// The reflowing layout of an EPUB's chapters: each chapter a rich-text document, shown
// in page-height slices (one page, or two facing pages on a wide view) or stacked in one
// continuous scroll. Keeps the reader's place (its anchor) across every change of size,
// settings and mode. Chapters are laid out when first shown and a few are kept.
class ReflowablePresentation final : public ViewerPresentation {
public:
  // A range painted behind the text of a chapter.
  struct Mark {
    std::int32_t spineIndex = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::string color; // hex text
  };
  // Where pages sit in the view (y down from the view's top).
  struct Geometry {
    QSizeF view;
    bool facing = false;
    std::vector<QRectF> pages;   // the page sheets: one, or two side by side
    std::vector<QRectF> columns; // the text column of each sheet
    double sliceHeight = 0;      // the height of a page's column
    double columnWidth = 0;
    double chapterGap = 0;       // continuous: space between chapters
    double topPadding = 0;       // continuous: space above the first chapter
  };
  // What the pointer did, for the viewer to act on.
  struct Pointer {
    std::function<void(QPointF viewPoint, int clickCount)> click;
    std::function<void(QPointF from, QPointF to, bool finished)> drag;
    // A press of the secondary button.
    std::function<void(QPointF viewPoint)> contextClick;
  };

  static constexpr int keptChapters = 5;
  // Chapters longer than this are laid out as far as they show, the rest a slice at a
  // time on later turns of the main queue (see ChapterLayout).
  static constexpr std::int64_t wholeChapterCharacters = 120'000;
  static constexpr std::size_t keptPictures = 32;
  static constexpr double fastScrollSpeed = 3000;

  ReflowablePresentation(Host& host, std::shared_ptr<const BookText> text, std::string bookId);
  ~ReflowablePresentation() override;

  std::shared_ptr<NSView> view() override;
  void start(const JQBookLocation& location) override;
  std::optional<JQBookLocation> currentLocation() const override;
  bool canShow(const JQBookLocation& location) const override;
  void navigate(const JQBookLocation& location) override;
  void navigateShowingContext(const JQBookLocation& location) override;
  bool hasNextPage() const override;
  // Continuous mode: the end of the book is at the bottom of the view.
  bool scrolledToEnd() const;
  bool hasPreviousPage() const override;
  void nextPage() override;
  void previousPage() override;
  void viewDidResize() override;
  void beginAnimatedResize() override;
  void endAnimatedResize() override;
  void refreshPlaceholder() override;
  void setScrollBarVisibility(bool hideVertical, bool hideHorizontal) override;
  bool isReflowable() const override { return true; }
  bool canSetFacingPages() const override { return true; }
  bool preferFacingPages() const override { return settings_.preferFacingPages; }
  void setPreferFacingPages(bool prefer) override;
  bool canSetContinuousScroll() const override { return true; }
  bool continuousScroll() const override { return !settings_.paginated; }
  void setContinuousScroll(bool continuous) override;
  std::vector<NSRect> rectsForRange(const JQBookTextRange& range) const override;
  std::vector<NSRect> wholeRectsForRange(const JQBookTextRange& range) const override;
  bool reveal(const JQBookLocation& location, double top, double bottom) override;

  const ReaderSettings& settings() const { return settings_; }
  // Lays out again when something that shows changed, keeping the anchor.
  void setSettings(const ReaderSettings& settings);
  void setMarks(std::vector<Mark> marks);
  void setSearchTerm(const std::string& term) override;
  const std::string& searchTerm() const { return searchTerm_; }
  void setPointer(Pointer pointer) { pointer_ = std::move(pointer); }
  // The next press starts a new run of clicks, however soon it comes (for tests).
  void forgetClicks() { clickCount_ = 0; }
  void setOverscroll(double fraction) { overscroll_ = fraction; }

  // Geometry, in view coordinates (y down from the view's top).
  Geometry geometry() const;
  // The location under a point of the view; none outside the text.
  std::optional<JQBookLocation> locationAt(QPointF viewPoint) const;
  // The link (href as written) and the chapter's path under a point; "" when none.
  std::pair<std::string, std::string> linkAt(QPointF viewPoint) const;
  // The picture under a point: its chapter and offset; none when there is none.
  std::optional<JQBookLocation> imageAt(QPointF viewPoint) const;

  // Whether a place is shown (start() ran).
  bool started() const { return started_; }
  // Where the reader is.
  std::int32_t spineIndex() const { return spine_; }
  std::int32_t spineCount() const;
  // Paginated: the first page of the spread shown; its chapter's page count.
  int pageIndex() const { return page_; }
  int chapterPageCount() const;
  // Whether the chapter shown has a page (a spread) after the one shown, laying a long
  // chapter out as far as that.
  bool chapterHasPageAfterThis() const;
  // Offsets [first, end) of the chapter shown on the page or spread (the view in
  // continuous mode).
  std::pair<std::int64_t, std::int64_t> visibleRange() const;
  // Whether the page, spread or view shows the location's line.
  bool shows(const JQBookLocation& location) const;
  // Continuous: scrolls by points (positive: down); reports the arrival as a scroll.
  void scrollBy(double dy);
  double scrollOffset() const { return y_; }
  // For the margin's points of interest: a chapter's layout; room below the end of the
  // content (continuous) or below the page (paginated), and how far the page is
  // scrolled into it.
  const ChapterLayout& chapterLayout(std::int32_t spineIndex) const { return layoutFor(spineIndex); }
  void setBottomPadding(double padding);
  double bottomPadding() const { return bottomPadding_; }
  double pageScroll() const { return pageScroll_; }
  void setPageScroll(double y);
  // Drawn over the pages (the inline icons of points of interest); none draws nothing.
  void setOverlay(std::function<void(QPainter&)> overlay);

  // Drawing.
  void paint(QPainter& painter, QSizeF size) const;
  QImage render(QSize size) const;
  // The widget's events.
  void wheel(QWheelEvent& event);
  void key(QKeyEvent& event);
  void mouse(QMouseEvent& event);
  void resized();
  // The scroller's thumb was taken (true) or let go.
  void scrollDragging(bool began);
  // Wheel steps in continuous mode: reports scrolling faster than fastScrollSpeed, and
  // its end.
  void followSpeed(double dy);

private:
  ChapterLayout& layoutFor(std::int32_t spineIndex) const;
  std::unique_ptr<ChapterLayout> makeLayout(std::int32_t spineIndex) const;
  // Lays out the next slice of a chapter kept that is not complete, on a later turn.
  void scheduleGrowth() const;
  void grow() const;
  void dropLayouts();
  void place(const JQBookLocation& anchor);
  // Once the shown chapter's places laid out ahead stand where they do in the whole
  // chapter, `moved` further down: its pages show the anchor's page again, scrolled the
  // view follows the lines it shows.
  void replace(double moved);
  // Paginated: shows the page that ends with the text before the offset, as a page back.
  void turnBackBefore(std::int64_t offset);
  // Reports the arrival at the view's first line, or at `reported` when given.
  void arrive(Arrival how, std::optional<JQBookLocation> reported = std::nullopt);
  std::vector<NSRect> rangeRects(const JQBookTextRange& range, bool clipped) const;
  int step() const;
  // Continuous: a page on or back, landing between two lines.
  void scrollPage(bool forward);
  void paintPages(QPainter& painter, const Geometry& geometry) const;
  void paintContinuous(QPainter& painter, const Geometry& geometry) const;
  void paintPlaceholder(QPainter& painter, QSizeF size) const;
  std::vector<ChapterLayout::Mark> marksFor(std::int32_t spineIndex) const;
  // Continuous: the chapter and document point under a view point.
  std::optional<std::pair<std::int32_t, QPointF>> documentPoint(QPointF shownPoint) const;
  // While an animated resize shows the page as laid out before, stretched to the view:
  // the geometry of that layout, a view point on it, and where a rect of it shows.
  Geometry geometryFor(QSizeF viewSize) const;
  bool holdsResizePicture() const;
  Geometry laidOutGeometry() const;
  QPointF laidOutPoint(QPointF viewPoint) const;
  QRectF shownRect(const QRectF& laidOut) const;
  void normaliseScroll();
  std::shared_ptr<JQImage> image(const std::string& path) const;
  void updateScrollBar() const;
  void repaint() const;
  void reportPageSize();

  Host& host_;
  std::shared_ptr<const BookText> text_;
  std::string bookId_;
  ReaderSettings settings_;
  std::shared_ptr<NSView> view_;
  PageWidget* widget_ = nullptr;
  bool started_ = false;
  bool animatedResize_ = false;
  QImage resizeSnapshot_;
  double overscroll_ = 0;
  bool hideVerticalScroller_ = false;
  double bottomPadding_ = 0;
  double pageScroll_ = 0;
  std::function<void(QPainter&)> overlay_;

  // The place: paginated, a chapter and the first page of the spread shown; continuous,
  // a chapter and the scroll offset of the view's top within it.
  std::int32_t spine_ = 0;
  int page_ = 0;
  double y_ = 0;
  // Continuous: the view was stopped at the top of a stretch laid out ahead, for the text
  // above it to be laid out in slices.
  bool waitingAbove_ = false;
  JQBookLocation anchor_;
  // A page back from a stretch laid out ahead that waits for the chapter's start to be
  // laid out up to it: the place it was pressed at, while the page still shows it.
  mutable std::optional<JQBookLocation> backOnceGrown_;
  QSizeF laidOutFor_;

  mutable std::map<std::int32_t, std::unique_ptr<ChapterLayout>> layouts_;
  mutable std::list<std::int32_t> recent_;
  // The most chapters one view has shown together.
  int shownChapters_ = 1;
  mutable std::unique_ptr<ZipContainer> container_;
  mutable std::vector<std::string> manifest_;
  mutable std::map<std::string, std::shared_ptr<JQImage>> images_;

  std::vector<Mark> marks_;
  std::string searchTerm_;
  std::u16string foldedSearch_;
  mutable std::map<std::int32_t, std::vector<std::pair<std::int64_t, std::int64_t>>> searchHits_;
  Pointer pointer_;
  QPointF pressedAt_;
  bool dragging_ = false;
  int clickCount_ = 0;
  double lastPressTime_ = 0;
  std::optional<std::tuple<bool, double, double>> reportedPageSize_;
  std::vector<std::pair<double, double>> wheelSteps_; // (time, points)
  bool fastScrolling_ = false;
  Cancellable fastScrollEnd_;
  // Continuous: how far the content is pulled past an end (negative: above the start).
  double overshoot_ = 0;
  Cancellable springBack_;
  mutable Cancellable growth_;
};
