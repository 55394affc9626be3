#pragma once

#include <QColor>
#include <QRectF>
#include <QTextDocument>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QTextLine;
struct ChapterText;

// One chapter laid out for the viewer: its rich-text document in a column of a given
// width, cut into pages of a given height (no line crosses a page) or in one run. The
// document's positions are the chapter's offsets, so this is where locations meet
// geometry: offset to page, line top and rectangles, point to offset. Coordinates are the
// document's (y grows down from the chapter's top). Main thread only.
class ChapterLayout {
public:
  // A stretch painted behind the text (selection, highlight, search mark, spoken words).
  struct Mark {
    std::int64_t start = 0;
    std::int64_t end = 0;
    QColor color;
    QColor text; // the marked letters' colour; invalid keeps the document's
  };

  ChapterLayout(std::shared_ptr<const ChapterText> chapter, std::unique_ptr<QTextDocument> document);
  ~ChapterLayout();

  // pageHeight 0: one run of the column's width.
  void layout(double width, double pageHeight);
  double width() const { return width_; }
  double pageHeight() const { return pageHeight_; }
  // At least 1, also for an empty chapter.
  int pageCount() const;
  double height() const;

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
  void keepHeadingsWithTheirText();

  std::shared_ptr<const ChapterText> chapter_;
  std::unique_ptr<QTextDocument> document_;
  double width_ = 0;
  double pageHeight_ = 0;
  mutable std::vector<std::optional<QPointF>> origins_; // by block number
};
