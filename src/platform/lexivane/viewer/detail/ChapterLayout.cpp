#include "platform/lexivane/viewer/detail/ChapterLayout.h"

#include "platform/lexivane/content/ChapterText.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QObject>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Where a block's lines are measured from, in the document: a table cell's block is laid
// out within its cell, which the document layout places.
QPointF originOf(const QTextBlock& block)
{
  const auto* layout = block.layout();
  if (!block.document()->frameAt(block.position())->parentFrame())
    return layout->position();
  return block.document()->documentLayout()->blockBoundingRect(block).topLeft() - layout->boundingRect().topLeft();
}

double lineTopOf(const QTextBlock& block, const QTextLine& line)
{
  return originOf(block).y() + line.y();
}

// Qt's document layout finishes a document on timers of its own; a layout that grows
// lays out in the viewer's slices instead, on the viewer's clock.
class TimerGuard : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

} // namespace

ChapterLayout::ChapterLayout(std::shared_ptr<const ChapterText> chapter, std::unique_ptr<QTextDocument> document)
    : chapter_(std::move(chapter)), ownDocument_(std::move(document)), document_(ownDocument_.get())
{
}

ChapterLayout::ChapterLayout(std::shared_ptr<const ChapterText> chapter,
                             std::unique_ptr<ChapterDocument::Builder> builder)
    : chapter_(std::move(chapter)), builder_(std::move(builder)), document_(&builder_->document()),
      timerGuard_(std::make_unique<TimerGuard>())
{
  document_->documentLayout()->installEventFilter(timerGuard_.get());
}

ChapterLayout::~ChapterLayout() = default;

QPointF ChapterLayout::origin(const QTextBlock& block) const
{
  // Placing a table cell's block asks the table for the cell's row, column and format,
  // which adds up over a long table; the layout stays as it is until the next layout().
  const auto number = static_cast<std::size_t>(block.blockNumber());
  if (number >= origins_.size())
    return originOf(block);
  auto& known = origins_[number];
  if (!known)
    known = originOf(block);
  return *known;
}

double ChapterLayout::lineTopIn(const QTextBlock& block, const QTextLine& line) const
{
  return origin(block).y() + line.y();
}

void ChapterLayout::layout(double width, double pageHeight)
{
  width_ = std::max(1.0, width);
  pageHeight_ = std::max(0.0, pageHeight);
  document_->setPageSize(QSizeF(width_, pageHeight_ > 0 ? pageHeight_ : -1));
  // Lays everything there is out now, so that the geometry below is final.
  document_->documentLayout()->documentSize();
  if (pageHeight_ > 0)
    keepHeadingsWithTheirText(0);
  origins_.assign(static_cast<std::size_t>(document_->blockCount()), std::nullopt);
  if (builder_ && builder_->addedTo() == 0)
    growBySlice();
}

bool ChapterLayout::complete() const { return !builder_ || builder_->complete(); }

std::int64_t ChapterLayout::laidOutTo() const { return builder_ ? builder_->addedTo() : length(); }

bool ChapterLayout::growBySlice() const
{
  if (complete())
    return true;
  // The heading that ended the part before may now have its text after it.
  const auto last = document_->lastBlock();
  const int from = last.previous().isValid() ? last.previous().position() : 0;
  // The document lays what is added out as it comes.
  builder_->addThrough(builder_->addedTo() + sliceCharacters);
  document_->documentLayout()->documentSize();
  if (pageHeight_ > 0)
    keepHeadingsWithTheirText(from);
  // What was moved to keep a heading with its text, and what was added, is placed anew.
  origins_.assign(static_cast<std::size_t>(document_->blockCount()), std::nullopt);
  return complete();
}

void ChapterLayout::growThrough(std::int64_t offset) const
{
  while (!complete() && builder_->addedTo() <= offset)
    growBySlice();
}

void ChapterLayout::growToHeight(double y) const
{
  while (!complete() && height() < y)
    growBySlice();
}

int ChapterLayout::pageCountAtLeast(int pages) const
{
  while (!complete() && pageCount() < pages)
    growBySlice();
  return pageCount();
}

void ChapterLayout::keepHeadingsWithTheirText(int fromPosition) const
{
  // A heading left alone at the foot of a page starts the next page instead. Once is
  // enough: a heading moved down cannot strand another one above it.
  QTextCursor cursor(document_);
  bool moved = false;
  for (auto block = document_->findBlock(fromPosition); block.isValid(); block = block.next()) {
    const auto next = block.next();
    if (block.blockFormat().headingLevel() == 0 || !next.isValid() || !block.layout() || !next.layout() ||
        block.layout()->lineCount() == 0 || next.layout()->lineCount() == 0)
      continue;
    const auto headingPage = static_cast<int>(
        std::floor((lineTopOf(block, block.layout()->lineAt(block.layout()->lineCount() - 1)) + 0.5) / pageHeight_));
    const auto textPage = static_cast<int>(std::floor((lineTopOf(next, next.layout()->lineAt(0)) + 0.5) / pageHeight_));
    if (textPage <= headingPage || headingPage * pageHeight_ >= originOf(block).y() - 0.5)
      continue;
    auto format = block.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
    moved = true;
  }
  if (moved)
    document_->documentLayout()->documentSize();
}

int ChapterLayout::pageCount() const
{
  if (pageHeight_ <= 0)
    return 1;
  // Up to the page of the last line that shows something: spacing, an empty line after
  // a closing line break or an empty block below it never make a blank page.
  for (auto block = document_->lastBlock(); block.isValid(); block = block.previous()) {
    const auto* layout = block.layout();
    if (!layout)
      continue;
    const auto text = block.text();
    for (int i = layout->lineCount(); i-- > 0;) {
      const auto line = layout->lineAt(i);
      const auto shown = QStringView(text).mid(line.textStart(), line.textLength());
      // Pictures are object characters, never space.
      if (std::ranges::any_of(shown, [](QChar c) { return !c.isSpace(); }))
        return std::max(1, static_cast<int>(std::floor((lineTopIn(block, line) + 0.5) / pageHeight_)) + 1);
    }
  }
  return 1;
}

double ChapterLayout::height() const
{
  return document_->documentLayout()->documentSize().height();
}

std::int64_t ChapterLayout::length() const
{
  return chapter_->length();
}

double ChapterLayout::lineTop(std::int64_t offset) const
{
  growThrough(offset);
  const auto position = static_cast<int>(std::clamp<std::int64_t>(offset, 0, std::max<std::int64_t>(0, length())));
  const auto block = document_->findBlock(position);
  if (!block.isValid() || !block.layout())
    return 0;
  const auto* layout = block.layout();
  auto line = layout->lineForTextPosition(position - block.position());
  if (!line.isValid())
    line = layout->lineCount() > 0 ? layout->lineAt(layout->lineCount() - 1) : QTextLine();
  return line.isValid() ? lineTopIn(block, line) : origin(block).y();
}

std::optional<std::pair<double, double>> ChapterLayout::lineAcross(double y) const
{
  std::optional<std::pair<double, double>> found;
  const auto visit = [&](const QTextBlock& block) {
    const auto* layout = block.layout();
    if (!layout)
      return;
    for (int i = 0; i < layout->lineCount(); ++i) {
      const auto line = layout->lineAt(i);
      const double top = lineTopIn(block, line);
      const double bottom = top + line.height();
      if (top + 0.5 < y && y < bottom - 0.5)
        found = found ? std::pair(std::min(found->first, top), std::max(found->second, bottom)) : std::pair(top, bottom);
    }
  };
  // Outside tables blocks stack downwards; the cells of a table row sit side by side, so
  // the search goes on through a table's blocks either way.
  const auto start = blockAtOrBelow(y);
  for (auto block = start; block.isValid(); block = block.previous()) {
    visit(block);
    if (!inTable(block) && origin(block).y() <= y)
      break;
  }
  for (auto block = start.next(); block.isValid() && (inTable(block) || origin(block).y() <= y); block = block.next())
    visit(block);
  return found;
}

int ChapterLayout::pageOf(std::int64_t offset) const
{
  if (pageHeight_ <= 0)
    return 0;
  // Half a pixel of slack: a line moved to a page's top starts exactly at its boundary.
  const auto page = static_cast<int>(std::floor((lineTop(offset) + 0.5) / pageHeight_));
  return std::clamp(page, 0, pageCount() - 1);
}

QTextBlock ChapterLayout::blockAtOrBelow(double y) const
{
  // The last block whose layout starts above y may still hold lines below it.
  int low = 0;
  int high = document_->blockCount() - 1;
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    const auto block = document_->findBlockByNumber(middle);
    if (origin(block).y() <= y)
      low = middle;
    else
      high = middle - 1;
  }
  return document_->findBlockByNumber(low);
}

std::int64_t ChapterLayout::firstOffsetAtOrBelow(double y) const
{
  growToHeight(y + 1);
  // The cells of a table row sit side by side: a row split over two pages has lines of
  // its first cell above y and of a later one below it. The search starts at the top of
  // the table and takes the smallest offset of a line at or below y; offsets grow with
  // the blocks, so it ends at the first block past the best found.
  auto block = fromTableStart(blockAtOrBelow(y));
  std::optional<std::int64_t> best;
  for (; block.isValid() && (!best || block.position() < *best); block = block.next()) {
    const auto* layout = block.layout();
    const double top = origin(block).y();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const auto line = layout->lineAt(i);
      if (top + line.y() + 0.5 >= y) {
        const std::int64_t offset = block.position() + line.textStart();
        best = best ? std::min(*best, offset) : offset;
        break;
      }
    }
  }
  return best.value_or(length());
}

bool ChapterLayout::inTable(const QTextBlock& block) const
{
  return document_->frameAt(block.position())->parentFrame() != nullptr;
}

QTextBlock ChapterLayout::fromTableStart(const QTextBlock& block) const
{
  return inTable(block) ? document_->findBlock(document_->frameAt(block.position())->firstPosition()) : block;
}

std::int64_t ChapterLayout::firstOffsetOfPage(int page) const
{
  if (page <= 0)
    return 0;
  if (page >= pageCountAtLeast(page + 1))
    return length();
  return std::min(firstOffsetAtOrBelow(page * pageHeight_), length());
}

std::int64_t ChapterLayout::offsetAt(QPointF point) const
{
  growToHeight(point.y() + 1);
  const int position = document_->documentLayout()->hitTest(point, Qt::FuzzyHit);
  return std::clamp<std::int64_t>(position, 0, length());
}

std::vector<QRectF> ChapterLayout::rectsFor(std::int64_t start, std::int64_t end) const
{
  std::vector<QRectF> rects;
  start = std::clamp<std::int64_t>(start, 0, length());
  end = std::clamp<std::int64_t>(end, 0, length());
  growThrough(end);
  if (end <= start)
    return rects;
  for (auto block = document_->findBlock(static_cast<int>(start)); block.isValid() && block.position() < end;
       block = block.next()) {
    const auto* layout = block.layout();
    const auto position = origin(block);
    for (int i = 0; i < layout->lineCount(); ++i) {
      const auto line = layout->lineAt(i);
      const auto lineStart = block.position() + line.textStart();
      const auto lineEnd = lineStart + line.textLength();
      const auto from = std::max<std::int64_t>(start, lineStart);
      const auto to = std::min<std::int64_t>(end, lineEnd);
      if (from >= to)
        continue;
      const double left = line.cursorToX(static_cast<int>(from - block.position()));
      const double right = line.cursorToX(static_cast<int>(to - block.position()));
      rects.emplace_back(position.x() + std::min(left, right), position.y() + line.y(), std::abs(right - left),
                         line.height());
    }
  }
  return rects;
}

std::vector<QRectF> ChapterLayout::linesBetween(double top, double bottom) const
{
  growToHeight(bottom);
  std::vector<QRectF> lines;
  auto block = fromTableStart(blockAtOrBelow(top));
  for (; block.isValid() && (inTable(block) || origin(block).y() < bottom); block = block.next()) {
    const auto* layout = block.layout();
    const auto at = origin(block);
    for (int i = 0; i < layout->lineCount(); ++i) {
      const auto line = layout->lineAt(i);
      const QRectF box(at.x() + line.x(), at.y() + line.y(), line.naturalTextWidth(), line.height());
      if (box.bottom() > top && box.top() < bottom && line.textLength() > 0)
        lines.push_back(box);
    }
  }
  return lines;
}

QString ChapterLayout::linkAt(QPointF point) const
{
  growToHeight(point.y() + 1);
  return document_->documentLayout()->anchorAt(point);
}

std::int64_t ChapterLayout::imageAt(QPointF point) const
{
  growToHeight(point.y() + 1);
  const auto format = document_->documentLayout()->formatAt(point);
  if (!format.isImageFormat())
    return -1;
  const int position = document_->documentLayout()->hitTest(point, Qt::ExactHit);
  if (position < 0)
    return -1;
  // The hit may be on either side of the picture's character.
  for (const int candidate : {position, position - 1})
    if (candidate >= 0 && candidate < length() &&
        chapter_->text[static_cast<std::size_t>(candidate)] == ChapterText::objectReplacement)
      return candidate;
  return -1;
}

void ChapterLayout::draw(QPainter& painter, const QRectF& clip, const std::vector<Mark>& marks, const QColor& text) const
{
  growToHeight(clip.bottom());
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = clip;
  context.palette.setColor(QPalette::Text, text);
  for (const auto& mark : marks) {
    if (mark.end <= mark.start)
      continue;
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = QTextCursor(document_);
    selection.cursor.setPosition(static_cast<int>(std::clamp<std::int64_t>(mark.start, 0, length())));
    selection.cursor.setPosition(static_cast<int>(std::clamp<std::int64_t>(mark.end, 0, length())),
                                 QTextCursor::KeepAnchor);
    selection.format.setBackground(mark.color);
    if (mark.text.isValid())
      selection.format.setForeground(mark.text);
    context.selections.push_back(selection);
  }
  painter.save();
  painter.setClipRect(clip);
  document_->documentLayout()->draw(&painter, context);
  painter.restore();
}
