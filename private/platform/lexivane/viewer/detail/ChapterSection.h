#pragma once

#include <QColor>
#include <QRectF>
#include <QTextDocument>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QTextLine;
struct ChapterText;

// A stretch of a chapter laid out in one rich-text document: the chapter from `from` on,
// as if it began there (the document's position 0 is the chapter's offset `base`), in a column of a given width cut into pages of a given height
// (no line crosses a page) or in one run. Offsets in and out are the chapter's; y is the
// document's, from the stretch's top. Main thread only.
class ChapterSection {
public:
  struct Mark {
    std::int64_t start = 0;
    std::int64_t end = 0;
    QColor color;
    QColor text;
  };

  // Where the next stretch can start: the last block that can start one, and the top
  // of its layout, margins above it counted. Laid out from there on its own with the
  // same space above it on its page, the rest runs on as in this document.
  struct Cut {
    std::int64_t offset = 0;
    double top = 0;
    // At a long table's row: the table's number, and `top` is the first cell's.
    std::int32_t table = 0;
  };

  ChapterSection(const ChapterText& chapter, QTextDocument& document, std::int64_t base, std::int64_t from,
                 std::int64_t to);

  void layout(double width, double pageHeight);
  // After blocks were added from the document position on: lays them out.
  void added(int fromPosition, std::int64_t to);
  // Ends the stretch before the rest of its document, which then lies below it.
  void endAt(std::int64_t to);

  std::int64_t from() const { return from_; }
  std::int64_t to() const { return to_; }
  int pageCount() const;
  double height() const;
  // The page (of this stretch) of the line holding the offset.
  int pageOf(std::int64_t offset) const;
  std::int64_t firstOffsetAtOrBelow(double y) const;
  double lineTop(std::int64_t offset) const;
  std::optional<std::pair<double, double>> lineAcross(double y) const;
  std::int64_t offsetAt(QPointF point) const;
  std::vector<QRectF> rectsFor(std::int64_t start, std::int64_t end) const;
  std::vector<QRectF> linesBetween(double top, double bottom) const;
  QString linkAt(QPointF point) const;
  std::int64_t imageAt(QPointF point) const;
  void draw(QPainter& painter, const QRectF& clip, const std::vector<Mark>& marks, const QColor& text) const;
  std::optional<Cut> cut() const;

private:
  int position(std::int64_t offset) const;
  QTextBlock blockAtOrBelow(double y) const;
  QPointF origin(const QTextBlock& block) const;
  double lineTopIn(const QTextBlock& block, const QTextLine& line) const;
  bool inTable(const QTextBlock& block) const;
  QTextBlock fromTableStart(const QTextBlock& block) const;
  void keepHeadingsWithTheirText(int fromPosition) const;
  // Whether a block of the document may start a stretch of its own: outside tables and
  // lists, no heading, where a block or a long block's piece starts; or a long table's
  // row, laid out in the whole table's columns.
  bool canStart(const QTextBlock& block) const;

  const ChapterText& chapter_;
  QTextDocument* document_;
  std::int64_t base_;
  std::int64_t from_;
  std::int64_t to_;
  double pageHeight_ = 0;
  mutable std::vector<std::optional<QPointF>> origins_; // by block number
};
