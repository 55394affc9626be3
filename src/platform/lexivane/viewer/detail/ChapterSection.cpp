#include "platform/lexivane/viewer/detail/ChapterSection.h"

#include "platform/lexivane/content/ChapterText.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"

#include <QAbstractTextDocumentLayout>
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

} // namespace

ChapterSection::ChapterSection(const ChapterText& chapter, QTextDocument& document, std::int64_t base,
                               std::int64_t from, std::int64_t to)
    : chapter_(chapter), document_(&document), base_(base), from_(from), to_(to)
{
}

int ChapterSection::position(std::int64_t offset) const
{
  return static_cast<int>(std::clamp<std::int64_t>(offset, from_, std::max(from_, to_)) - base_);
}

QPointF ChapterSection::origin(const QTextBlock& block) const
{
  // Placing a table cell's block asks the table for the cell's row, column and format,
  // which adds up over a long table; the layout stays as it is until the next change.
  const auto number = static_cast<std::size_t>(block.blockNumber());
  if (number >= origins_.size())
    return originOf(block);
  auto& known = origins_[number];
  if (!known)
    known = originOf(block);
  return *known;
}

double ChapterSection::lineTopIn(const QTextBlock& block, const QTextLine& line) const
{
  return origin(block).y() + line.y();
}

void ChapterSection::layout(double width, double pageHeight)
{
  pageHeight_ = pageHeight;
  // Setting a page size lays the whole document out again, also when it is the same.
  const QSizeF size(width, pageHeight_ > 0 ? pageHeight_ : -1);
  if (document_->pageSize() != size)
    document_->setPageSize(size);
  // Lays everything there is out now, so that the geometry below is final.
  added(0, to_);
}

void ChapterSection::endAt(std::int64_t to)
{
  to_ = to;
}

void ChapterSection::added(int fromPosition, std::int64_t to)
{
  to_ = to;
  // The document lays what is added out as it comes.
  document_->documentLayout()->documentSize();
  if (pageHeight_ > 0)
    keepHeadingsWithTheirText(fromPosition);
  // What was moved to keep a heading with its text, and what was added, is placed anew.
  origins_.assign(static_cast<std::size_t>(document_->blockCount()), std::nullopt);
}

void ChapterSection::keepHeadingsWithTheirText(int fromPosition) const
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

int ChapterSection::pageCount() const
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

double ChapterSection::height() const
{
  return document_->documentLayout()->documentSize().height();
}

double ChapterSection::lineTop(std::int64_t offset) const
{
  const auto at = position(offset);
  const auto block = document_->findBlock(at);
  if (!block.isValid() || !block.layout())
    return 0;
  const auto* layout = block.layout();
  auto line = layout->lineForTextPosition(at - block.position());
  if (!line.isValid())
    line = layout->lineCount() > 0 ? layout->lineAt(layout->lineCount() - 1) : QTextLine();
  return line.isValid() ? lineTopIn(block, line) : origin(block).y();
}

int ChapterSection::pageOf(std::int64_t offset) const
{
  if (pageHeight_ <= 0)
    return 0;
  // Half a pixel of slack: a line moved to a page's top starts exactly at its boundary.
  return static_cast<int>(std::floor((lineTop(offset) + 0.5) / pageHeight_));
}

std::optional<std::pair<double, double>> ChapterSection::lineAcross(double y) const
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

QTextBlock ChapterSection::blockAtOrBelow(double y) const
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

std::int64_t ChapterSection::firstOffsetAtOrBelow(double y) const
{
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
  return best ? std::clamp(base_ + *best, from_, std::max(from_, to_)) : to_;
}

bool ChapterSection::inTable(const QTextBlock& block) const
{
  return document_->frameAt(block.position())->parentFrame() != nullptr;
}

QTextBlock ChapterSection::fromTableStart(const QTextBlock& block) const
{
  return inTable(block) ? document_->findBlock(document_->frameAt(block.position())->firstPosition()) : block;
}

std::int64_t ChapterSection::offsetAt(QPointF point) const
{
  const int at = document_->documentLayout()->hitTest(point, Qt::FuzzyHit);
  return std::clamp<std::int64_t>(base_ + at, from_, std::max(from_, to_));
}

std::vector<QRectF> ChapterSection::rectsFor(std::int64_t start, std::int64_t end) const
{
  std::vector<QRectF> rects;
  const auto first = position(start);
  const auto last = position(end);
  if (last <= first)
    return rects;
  for (auto block = document_->findBlock(first); block.isValid() && block.position() < last; block = block.next()) {
    const auto* layout = block.layout();
    const auto at = origin(block);
    for (int i = 0; i < layout->lineCount(); ++i) {
      const auto line = layout->lineAt(i);
      const int lineStart = block.position() + line.textStart();
      const int lineEnd = lineStart + line.textLength();
      const int from = std::max(first, lineStart);
      const int to = std::min(last, lineEnd);
      if (from >= to)
        continue;
      const double left = line.cursorToX(from - block.position());
      const double right = line.cursorToX(to - block.position());
      rects.emplace_back(at.x() + std::min(left, right), at.y() + line.y(), std::abs(right - left), line.height());
    }
  }
  return rects;
}

std::vector<QRectF> ChapterSection::linesBetween(double top, double bottom) const
{
  std::vector<QRectF> lines;
  auto block = fromTableStart(blockAtOrBelow(top));
  for (; block.isValid() && base_ + block.position() < to_ && (inTable(block) || origin(block).y() < bottom);
       block = block.next()) {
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

QString ChapterSection::linkAt(QPointF point) const
{
  return document_->documentLayout()->anchorAt(point);
}

std::int64_t ChapterSection::imageAt(QPointF point) const
{
  const auto format = document_->documentLayout()->formatAt(point);
  if (!format.isImageFormat())
    return -1;
  const int at = document_->documentLayout()->hitTest(point, Qt::ExactHit);
  if (at < 0)
    return -1;
  // The hit may be on either side of the picture's character.
  for (const std::int64_t candidate : {base_ + at, base_ + at - 1})
    if (candidate >= from_ && candidate < to_ &&
        chapter_.text[static_cast<std::size_t>(candidate)] == ChapterText::objectReplacement)
      return candidate;
  return -1;
}

void ChapterSection::draw(QPainter& painter, const QRectF& clip, const std::vector<Mark>& marks, const QColor& text) const
{
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = clip;
  context.palette.setColor(QPalette::Text, text);
  for (const auto& mark : marks) {
    const auto start = position(mark.start);
    const auto end = position(mark.end);
    if (end <= start)
      continue;
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = QTextCursor(document_);
    selection.cursor.setPosition(start);
    selection.cursor.setPosition(end, QTextCursor::KeepAnchor);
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

bool ChapterSection::canStart(const QTextBlock& block) const
{
  if (!block.layout() || block.layout()->lineCount() == 0)
    return false;
  const auto offset = base_ + block.position();
  if (offset <= from_ || offset >= to_)
    return false;
  const auto& blocks = chapter_.blocks;
  const auto after = std::ranges::upper_bound(blocks, offset, {}, &ChapterText::Block::start);
  if (after == blocks.begin())
    return false;
  const auto& holder = *(after - 1);
  if (inTable(block))
    return holder.kind == ChapterText::BlockKind::tableRow && offset == holder.start &&
           ChapterDocument::cutsTable(chapter_, holder.table);
  if (offset > holder.start)
    return offset < holder.start + holder.length; // a long block's piece
  // A bulleted list's item draws alike at the top of a list of its own, so a huge list has
  // places to cut; a numbered one would count again from one.
  const bool outsideLists = holder.listDepth == 0 ||
                            (holder.kind == ChapterText::BlockKind::listItem && holder.listDepth == 1 && !holder.orderedList);
  return holder.kind != ChapterText::BlockKind::heading && holder.kind != ChapterText::BlockKind::tableRow &&
         !holder.inTable && outsideLists;
}

std::optional<ChapterSection::Cut> ChapterSection::cut() const
{
  for (auto block = document_->lastBlock(); block.isValid(); block = block.previous())
    if (canStart(block)) {
      const auto offset = base_ + block.position();
      const auto& holder = *(std::ranges::upper_bound(chapter_.blocks, offset, {}, &ChapterText::Block::start) - 1);
      return Cut{offset, origin(block).y(), inTable(block) ? holder.table : 0};
    }
  return std::nullopt;
}
