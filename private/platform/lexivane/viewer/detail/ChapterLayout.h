#pragma once

#include <QColor>
#include <QRectF>
#include <QTextDocument>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QPainter;
class QTextLine;
struct ChapterText;
namespace ChapterDocument {
class Builder;
}

// One chapter laid out for the viewer: its rich-text document in a column of a given
// width, cut into pages of a given height (no line crosses a page) or in one run. The
// document's positions are the chapter's offsets, so this is where locations meet
// geometry: offset to page, line top and rectangles, point to offset. Coordinates are the
// document's (y grows down from the chapter's top). Main thread only.
//
// A layout made from a builder grows: its document holds the chapter's start, as far as
// it was laid out, and each question about a place further on (a page, an offset, a
// height) lays out as far as that place first. growBySlice() lays out the next stretch,
// for the viewer to call on later turns until the chapter is complete; until then the
// page count and height are those of the part laid out.
class ChapterLayout {
public:
  // A stretch painted behind the text (selection, highlight, search mark, spoken words).
  struct Mark {
    std::int64_t start = 0;
    std::int64_t end = 0;
    QColor color;
    QColor text; // the marked letters' colour; invalid keeps the document's
  };

  // How much text each growth adds: tens of milliseconds of layout.
  static constexpr std::int64_t sliceCharacters = 16384;

  // The whole chapter's document.
  ChapterLayout(std::shared_ptr<const ChapterText> chapter, std::unique_ptr<QTextDocument> document);
  // A document that grows; layout() lays out its first slice.
  ChapterLayout(std::shared_ptr<const ChapterText> chapter, std::unique_ptr<ChapterDocument::Builder> builder);
  ~ChapterLayout();

  // pageHeight 0: one run of the column's width.
  void layout(double width, double pageHeight);
  double width() const { return width_; }
  double pageHeight() const { return pageHeight_; }
  // At least 1, also for an empty chapter; of the part laid out.
  int pageCount() const;
  // The page count once it is at least `pages`, or the chapter complete.
  int pageCountAtLeast(int pages) const;
  // Of the part laid out.
  double height() const;
  // Lays out until the height is at least y, or the chapter complete.
  void growToHeight(double y) const;
  // Whether the whole chapter is laid out.
  bool complete() const;
  // Lays out the next stretch; true once the chapter is complete.
  bool growBySlice() const;
  // How much of the chapter is laid out.
  std::int64_t laidOutTo() const;

  const ChapterText& chapter() const { return *chapter_; }
  std::int64_t length() const;
  // The page that shows the offset (clamped to the chapter).
  int pageOf(std::int64_t offset) const;
  // The first offset the page shows; the chapter's length past its end.
  std::int64_t firstOffsetOfPage(int page) const;
  // The first offset of the first line whose top is at or below y.
  std::int64_t firstOffsetAtOrBelow(double y) const;
  // Top of the line holding the offset.
  double lineTop(std::int64_t offset) const;
  // The line that y cuts through (a table row's cells counted together): its top and
  // bottom; none when y falls between lines.
  std::optional<std::pair<double, double>> lineAcross(double y) const;
  // The offset nearest to the point.
  std::int64_t offsetAt(QPointF point) const;
  // One rectangle per line part of [start, end).
  std::vector<QRectF> rectsFor(std::int64_t start, std::int64_t end) const;
  // The box of each line that reaches into [top, bottom), whole.
  std::vector<QRectF> linesBetween(double top, double bottom) const;
  // The link (href as written) under the point; "" when none.
  QString linkAt(QPointF point) const;
  // The picture under the point: its offset, or -1.
  std::int64_t imageAt(QPointF point) const;

  // Paints the part of the document inside `clip` at the painter's current origin; list
  // bullets and whatever else has no colour of its own take `text`, the page's text colour.
  void draw(QPainter& painter, const QRectF& clip, const std::vector<Mark>& marks, const QColor& text) const;

private:
  QTextBlock blockAtOrBelow(double y) const;
  // Where a block's lines are measured from, in the document.
  QPointF origin(const QTextBlock& block) const;
  double lineTopIn(const QTextBlock& block, const QTextLine& line) const;
  // Whether the block is inside a table's cell, where blocks do not stack downwards.
  bool inTable(const QTextBlock& block) const;
  // The first block of the table holding `block` (its cells' lines sit side by side);
  // `block` itself outside a table.
  QTextBlock fromTableStart(const QTextBlock& block) const;
  // From the block at that position on.
  void keepHeadingsWithTheirText(int fromPosition) const;
  void growThrough(std::int64_t offset) const;

  std::shared_ptr<const ChapterText> chapter_;
  std::unique_ptr<QTextDocument> ownDocument_;
  std::unique_ptr<ChapterDocument::Builder> builder_;
  QTextDocument* document_;
  // Keeps the document's own layout from laying the rest out on timers of its own.
  std::unique_ptr<QObject> timerGuard_;
  double width_ = 0;
  double pageHeight_ = 0;
  mutable std::vector<std::optional<QPointF>> origins_; // by block number
};
