#include "platform/lexivane/content/detail/ChapterDocument.h"

#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/content/ChapterText.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Block = ChapterText::Block;
using BlockKind = ChapterText::BlockKind;

constexpr std::array<double, 6> headingScale = {1.8, 1.5, 1.25, 1.1, 1.0, 0.9};

QString qtext(std::u16string_view text)
{
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Qt lays a block out whole: a paragraph of millions of characters would hold the main
// thread for seconds. One that long is cut into blocks of some pages each, where a line
// may end anyway (a line separator, else a space), the block break standing in that
// character's place so that positions stay the chapter's offsets.
std::vector<std::int64_t> splitPointsOf(const ChapterText& chapter, const Block& block)
{
  using ChapterDocument::longestBlock;
  std::vector<std::int64_t> points;
  if (block.length <= longestBlock || block.listDepth > 0 || block.kind == BlockKind::heading)
    return points;
  const std::u16string_view text(chapter.text);
  const auto end = block.start + block.length;
  for (auto target = block.start + longestBlock / 2; target + longestBlock / 4 < end;) {
    const auto window = text.substr(static_cast<std::size_t>(target),
                                    static_cast<std::size_t>(std::min<std::int64_t>(longestBlock / 2, end - target)));
    auto at = window.find(u'\u2028');
    if (at == std::u16string_view::npos)
      at = window.find(u' ');
    if (at == std::u16string_view::npos) {
      target += longestBlock / 2;
      continue;
    }
    points.push_back(target + static_cast<std::int64_t>(at));
    target = points.back() + 1 + longestBlock / 2;
  }
  return points;
}

// The list open at one depth of a document being made.
struct OpenList {
  QTextListFormat format;
  QTextList* first = nullptr; // its first items
  bool ordered = false;
  std::int32_t element = 0; // the chapter's list element its first item lies in
  std::int64_t items = 0;
  std::map<std::pair<std::int64_t, int>, QTextList*> byDigits; // those still filling
};

class Maker {
public:
  // Only the text from `from` to `to`: the blocks (table rows) that hold it, cut to it.
  Maker(const ChapterText& chapter, ChapterDocument::Style style, ChapterDocument::ImageLoader images,
        std::int64_t from = 0, std::int64_t to = std::numeric_limits<std::int64_t>::max(),
        std::shared_ptr<ChapterDocument::TableGrids> grids = nullptr)
      : chapter_(chapter), style_(std::move(style)), images_(std::move(images)), from_(from), to_(to),
        grids_(std::move(grids)), document_(std::make_unique<QTextDocument>()), cursor_(document_.get())
  {
    // A list of families, the generic one last: the first installed one is used.
    const auto families = QString::fromStdString(style_.fontFamily).split(u',', Qt::SkipEmptyParts);
    const auto generic = families.isEmpty() ? QString() : families.back().trimmed();
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(generic == u"monospace" ? QFont::Monospace
                      : generic == u"sans-serif" ? QFont::SansSerif
                                                 : QFont::Serif);
    font.setPixelSize(std::max(1, static_cast<int>(style_.fontPixelSize)));
    document_->setDefaultFont(font);
    document_->setDocumentMargin(0);
    // Nothing runs past the column's edge, where it could not be read: a word or a code
    // line longer than the column breaks where it must.
    QTextOption option = document_->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_->setDefaultTextOption(option);
    // Nothing is undone, and a long chapter's steps would only hold memory.
    document_->setUndoRedoEnabled(false);
  }

  std::unique_ptr<QTextDocument> make()
  {
    addThrough(std::numeric_limits<std::int64_t>::max());
    return std::move(document_);
  }

  QTextDocument& document() { return *document_; }
  bool complete() const { return next_ >= chapter_.blocks.size(); }
  // The chapter offset of the document's first position.
  std::int64_t base() const { return resumeStart_ - (lead_ > 0 ? 1 : 0) - (startsAtRow_ ? 1 : 0); }

  // The chapter offset up to which the document holds the text.
  std::int64_t addedTo() const
  {
    return complete() ? chapter_.length() : piece_ >= 0 ? piece_ : resumeAt_ >= 0 ? resumeAt_ : chapter_.blocks[next_].start;
  }

  // Starts the document at an offset where a block or one of a long block's pieces
  // starts, as if the chapter began there, `lead` below the top.
  void startAt(std::int64_t offset, double lead)
  {
    lead_ = lead;
    resumeStart_ = offset;
    const auto& blocks = chapter_.blocks;
    const auto after = std::ranges::upper_bound(blocks, offset, {}, &Block::start);
    next_ = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, after - blocks.begin() - 1));
    if (next_ < blocks.size() && offset > blocks[next_].start)
      resumeAt_ = offset;
    else if (next_ < blocks.size() && blocks[next_].kind == BlockKind::tableRow)
      startsAtRow_ = true;
    else if (next_ < blocks.size() && offset < blocks[next_].start)
      next_ = blocks.size();
  }

  // Adds the blocks that start before the offset, a table's rows all at once; true once
  // the chapter's end is reached.
  bool addThrough(std::int64_t offset)
  {
    const auto& blocks = chapter_.blocks;
    // One change for the document's layout to follow, not one per run of text.
    QTextCursor edit(document_.get());
    edit.beginEditBlock();
    while (next_ < blocks.size() && addedTo() < offset) {
      auto& i = next_;
      if (blocks[i].kind != BlockKind::tableRow) {
        if (!holdsText(blocks[i]) || addPiece(blocks[i]))
          ++i;
        continue;
      }
      auto end = i + 1;
      while (end < blocks.size() && blocks[end].kind == BlockKind::tableRow && blocks[end].table == blocks[i].table)
        ++end;
      if (grids_ && ChapterDocument::cutsTable(chapter_, blocks[i].table)) {
        addRowOfLongTable(i, end);
        ++i;
        continue;
      }
      auto rowsFrom = i;
      while (rowsFrom < end && !holdsText(blocks[rowsFrom]))
        ++rowsFrom;
      auto rowsTo = rowsFrom;
      while (rowsTo < end && holdsText(blocks[rowsTo]))
        ++rowsTo;
      if (rowsFrom < rowsTo) {
        addTable({blocks.begin() + static_cast<std::ptrdiff_t>(rowsFrom), blocks.begin() + static_cast<std::ptrdiff_t>(rowsTo)});
        first_ = false;
      }
      i = end;
    }
    edit.endEditBlock();
    return complete();
  }

private:
  // Whether a block, its separator counted, holds any of the text wanted.
  bool holdsText(const Block& block) const { return block.start < to_ && block.start + block.length >= from_; }

  QTextBlockFormat blockFormat(const Block& block) const
  {
    QTextBlockFormat format;
    const double em = style_.fontPixelSize;
    // Spacing added between lines, not a multiple of each line, so pictures keep their height.
    format.setLineHeight(std::max(0.0, style_.lineHeight - 1) * em, QTextBlockFormat::LineDistanceHeight);
    format.setBottomMargin(style_.paragraphSpacing * em);
    format.setLeftMargin(2 * em * block.quoteDepth + (block.kind == BlockKind::listItem ? 0 : 1.5 * em * block.listDepth));
    if (block.kind == BlockKind::heading) {
      format.setHeadingLevel(block.headingLevel);
      format.setTopMargin(em);
      format.setLineHeight(0.2 * em, QTextBlockFormat::LineDistanceHeight);
    }
    if (block.centered || block.kind == BlockKind::caption)
      format.setAlignment(Qt::AlignHCenter);
    return format;
  }

  QTextCharFormat baseFormat(const Block& block) const
  {
    QTextCharFormat format;
    format.setForeground(QColor(QString::fromStdString(style_.textColor)));
    if (block.kind == BlockKind::heading) {
      format.setFontWeight(QFont::Bold);
      const auto level = std::clamp<int>(block.headingLevel, 1, 6);
      QFont font = document_->defaultFont();
      font.setPixelSize(std::max(1, static_cast<int>(style_.fontPixelSize * headingScale[level - 1])));
      font.setBold(true);
      format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    }
    if (block.kind == BlockKind::preformatted)
      format.setFontFamilies({QStringLiteral("monospace")});
    if (block.kind == BlockKind::caption) {
      format.setFontItalic(true);
      QFont font = document_->defaultFont();
      font.setPixelSize(std::max(1, static_cast<int>(style_.fontPixelSize * 0.9)));
      format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
      format.setFontItalic(true);
    }
    return format;
  }

  QTextCharFormat runFormat(QTextCharFormat format, const ChapterText::Run& run) const
  {
    if (run.style & ChapterText::bold)
      format.setFontWeight(QFont::Bold);
    if (run.style & ChapterText::italic)
      format.setFontItalic(true);
    if (run.style & ChapterText::underline)
      format.setFontUnderline(true);
    if (run.style & ChapterText::strikeOut)
      format.setFontStrikeOut(true);
    if (run.style & ChapterText::subscript)
      format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (run.style & ChapterText::superscript)
      format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (run.style & ChapterText::monospace)
      format.setFontFamilies({QStringLiteral("monospace")});
    if (run.style & ChapterText::link) {
      format.setAnchor(true);
      format.setAnchorHref(QString::fromStdString(run.href()));
      format.setForeground(QColor(QString::fromStdString(style_.linkColor)));
      format.setFontUnderline(true);
    }
    return format;
  }

  // Adds the block, or its next piece when it is cut (see splitPoints); true once the
  // whole block is in.
  bool addPiece(const Block& block)
  {
    const auto end = std::min(block.start + block.length, to_);
    if (piece_ < 0) {
      auto format = blockFormat(block);
      base_ = baseFormat(block);
      continuation_ = format;
      continuation_.setTopMargin(0);
      // A piece the document starts with has no space above, as where it follows the one before.
      const auto resumed = std::exchange(resumeAt_, -1);
      if (resumed > block.start)
        format = continuation_;
      // A document gives its first block no space above: the space is a block of its own.
      if (first_ && lead_ > 0) {
        QTextBlockFormat spacer;
        spacer.setLineHeight(lead_, QTextBlockFormat::FixedHeight);
        cursor_.setBlockFormat(spacer);
        first_ = false;
      }
      // The block a table leaves after its frame is the next one's.
      if (std::exchange(first_, false) || std::exchange(afterTable_, false)) {
        cursor_.setBlockFormat(format);
        cursor_.setBlockCharFormat(base_);
      } else {
        cursor_.insertBlock(format, base_);
      }
      placeInList(block);
      splits_ = splitPoints(block);
      piece_ = std::max({block.start, from_, resumed});
    } else {
      splitBlock();
    }
    // Up to the next split point, whose character the next piece's block break stands for.
    const auto split = std::ranges::upper_bound(splits_, piece_);
    const auto pieceEnd = split == splits_.end() ? end : std::min(end, *split);
    addRuns(block, piece_, pieceEnd, base_);
    if (pieceEnd < end) {
      piece_ = pieceEnd + 1;
      return false;
    }
    piece_ = -1;
    splits_.clear();
    return true;
  }

  std::vector<std::int64_t> splitPoints(const Block& block) const { return splitPointsOf(chapter_, block); }

  // Ends the block at a split point: the piece before it has no space below, the one
  // after none above.
  void splitBlock()
  {
    auto ending = cursor_.blockFormat();
    ending.setBottomMargin(0);
    cursor_.setBlockFormat(ending);
    cursor_.insertBlock(continuation_, base_);
  }

  // The text of [from, to) of a block with its styles.
  void addRuns(const Block& block, std::int64_t from, std::int64_t to, const QTextCharFormat& base)
  {
    if (to <= from)
      return;
    auto at = from;
    for (const auto& run : block.runs) {
      const auto start = std::clamp(run.start, from, to);
      const auto end = std::clamp(run.start + run.length, from, to);
      if (start >= end)
        continue;
      addText(at, start, base);
      addText(start, end, runFormat(base, run));
      at = end;
    }
    addText(at, to, base);
  }

  QTextTableFormat tableFormat() const
  {
    const double em = style_.fontPixelSize;
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(0xB8, 0xB8, 0xB8));
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0.3 * em);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBottomMargin(style_.paragraphSpacing * em);
    return format;
  }

  static std::vector<ChapterText::Cell> cellsOf(const Block& row)
  {
    return row.cells.empty() ? std::vector<ChapterText::Cell>{{row.start, 1, false}} : row.cells;
  }

  // Rows of one table as a grid: each cell in its column, what it holds wrapped within
  // it. The frame's characters stand where the chapter has the separators before the
  // rows and cells, and after the last row.
  void addTable(std::span<const Block> rows)
  {
    int columns = 1;
    for (const auto& row : rows) {
      int spanned = 0;
      for (const auto& cell : cellsOf(row))
        spanned += cell.columns;
      columns = std::max(columns, spanned);
    }
    lists_.clear();
    auto* table = cursor_.insertTable(static_cast<int>(rows.size()), columns, tableFormat());
    for (std::size_t r = 0; r < rows.size(); ++r)
      addRow(*table, static_cast<int>(r), rows[r], columns);
    cursor_ = table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    afterTable_ = true;
  }

  void addRow(QTextTable& table, int r, const Block& row, int columns)
  {
    const double em = style_.fontPixelSize;
    const auto cells = cellsOf(row);
    const auto base = baseFormat(row);
    int column = 0;
    for (std::size_t c = 0; c < cells.size() && column < columns; ++c) {
      // The last cell of a short row takes the columns left.
      const int span = c + 1 == cells.size() ? columns - column : std::min(cells[c].columns, columns - column);
      if (span > 1)
        table.mergeCells(r, column, 1, span);
      cursor_ = table.cellAt(r, column).firstCursorPosition();
      QTextBlockFormat cellFormat;
      cellFormat.setLineHeight(std::max(0.0, style_.lineHeight - 1) * em, QTextBlockFormat::LineDistanceHeight);
      cursor_.setBlockFormat(cellFormat);
      auto cellBase = base;
      if (cells[c].header)
        cellBase.setFontWeight(QFont::Bold);
      cursor_.setBlockCharFormat(cellBase);
      const auto end = c + 1 < cells.size() ? cells[c + 1].start - 1 : row.start + row.length;
      addRuns(row, std::max(cells[c].start, from_), std::min(end, to_), cellBase);
      column += span;
    }
  }

  // A long table grows a row at a time, in the columns of the whole table. A document
  // that starts with one of its rows starts with the space above (none at a page's top)
  // and the table's frame standing for that row's separator.
  void addRowOfLongTable(std::size_t index, std::size_t end)
  {
    const auto& row = chapter_.blocks[index];
    const int columns = static_cast<int>(cellsOf(row).size());
    if (!growingTable_) {
      auto format = tableFormat();
      QList<QTextLength> constraints;
      for (const double width : gridOf(index, end).widths)
        constraints.push_back(QTextLength(QTextLength::FixedLength, width));
      constraints.push_back(QTextLength());
      format.setColumnWidthConstraints(constraints);
      // The empty block before a table takes no room, so a space above is one more block.
      if (std::exchange(first_, false) && startsAtRow_ && lead_ > 0) {
        QTextBlockFormat spacer;
        spacer.setLineHeight(lead_, QTextBlockFormat::FixedHeight);
        cursor_.setBlockFormat(spacer);
        cursor_.insertBlock(QTextBlockFormat());
      }
      lists_.clear();
      growingTable_ = cursor_.insertTable(1, columns, format);
    } else {
      growingTable_->appendRows(1);
    }
    addRow(*growingTable_, growingTable_->rows() - 1, row, columns);
    if (index + 1 < end)
      return;
    cursor_ = growingTable_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    afterTable_ = true;
    growingTable_ = nullptr;
  }

  // The grid of the long table whose rows run on to `end`, worked out on its first use.
  const ChapterDocument::TableGrid& gridOf(std::size_t index, std::size_t end)
  {
    const auto table = chapter_.blocks[index].table;
    if (const auto found = grids_->find(table); found != grids_->end())
      return found->second;
    auto first = index;
    while (first > 0 && chapter_.blocks[first - 1].kind == BlockKind::tableRow &&
           chapter_.blocks[first - 1].table == table)
      --first;
    const std::span<const Block> rows(chapter_.blocks.begin() + static_cast<std::ptrdiff_t>(first),
                                      chapter_.blocks.begin() + static_cast<std::ptrdiff_t>(end));
    return (*grids_)[table] = gridFor(rows);
  }

  // Qt gives each column the largest of its cells' narrowest widths (the widest word, or
  // with words broken anywhere the widest letter) and of their widths on one line, and
  // shares the table's width out from those alone. A table of only the rows holding each
  // column's two largest is sized as the whole.
  ChapterDocument::TableGrid gridFor(std::span<const Block> rows) const
  {
    const auto columns = cellsOf(rows.front()).size();
    std::vector<std::pair<double, std::size_t>> narrowest(columns), widest(columns);
    // Laying every cell out would take most of a second for a few megabytes of text: each
    // cell's widths are reckoned from its words instead, each measured once per font, and
    // only the rows that may hold a column's largest are laid out to find it.
    const auto estimates = estimateCells(rows, columns);
    std::vector<std::size_t> measured;
    for (std::size_t c = 0; c < columns; ++c) {
      const auto candidates = [&](auto value, double slack) {
        double largest = 0;
        for (std::size_t r = 0; r < rows.size(); ++r)
          if (estimates[r * columns + c].sure)
            largest = std::max(largest, value(estimates[r * columns + c]));
        std::vector<std::pair<double, std::size_t>> near;
        for (std::size_t r = 0; r < rows.size(); ++r) {
          const auto& cell = estimates[r * columns + c];
          if (!cell.sure)
            measured.push_back(r);
          else if (value(cell) >= largest - slack)
            near.emplace_back(value(cell), r);
        }
        // Cells alike to the letter give the same width; a few of the largest are enough.
        std::ranges::sort(near, std::greater<>());
        for (std::size_t i = 0; i < near.size() && i < closestMeasured; ++i)
          measured.push_back(near[i].second);
      };
      candidates([](const CellEstimate& cell) { return cell.narrowest; }, estimateSlackFor());
      candidates([](const CellEstimate& cell) { return cell.widest; }, estimateSlackFor());
    }
    std::ranges::sort(measured);
    measured.erase(std::unique(measured.begin(), measured.end()), measured.end());
    // The cells, each a block of its own on a line without end, a few hundred rows at a time.
    constexpr std::size_t rowsAtATime = 256;
    for (std::size_t from = 0; from < measured.size(); from += rowsAtATime) {
      const auto to = std::min(measured.size(), from + rowsAtATime);
      Maker measuring(chapter_, style_, images_);
      measuring.document_->setPageSize(QSizeF(1e7, -1));
      for (auto i = from; i < to; ++i)
        measuring.addCellsAsBlocks(rows[measured[i]]);
      measuring.document_->documentLayout()->documentSize();
      auto block = measuring.document_->begin();
      for (auto i = from; i < to; ++i)
        for (std::size_t c = 0; c < columns; ++c, block = block.next()) {
          const auto r = measured[i];
          narrowest[c] = std::max(narrowest[c], std::pair(block.layout()->minimumWidth(), r));
          widest[c] = std::max(widest[c], std::pair(block.layout()->maximumWidth(), r));
        }
    }
    std::vector<std::size_t> picked;
    for (std::size_t c = 0; c < columns; ++c)
      picked.insert(picked.end(), {narrowest[c].second, widest[c].second});
    std::ranges::sort(picked);
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    std::vector<Block> kept;
    for (const auto r : picked)
      kept.push_back(rows[r]);
    Maker sized(chapter_, style_, images_);
    sized.document_->setPageSize(QSizeF(document_->pageSize().width(), -1));
    sized.addTable(kept);
    sized.document_->documentLayout()->documentSize();
    auto* table = qobject_cast<QTextTable*>(sized.document_->rootFrame()->childFrames().front());
    const auto leftOf = [&](int column) {
      return sized.document_->documentLayout()->blockBoundingRect(table->cellAt(0, column).firstCursorPosition().block());
    };
    ChapterDocument::TableGrid grid;
    for (int c = 0; c + 1 < static_cast<int>(columns); ++c)
      grid.widths.push_back(leftOf(c + 1).left() - leftOf(c).left());
    // The table stands at the top: the empty block before it takes no room.
    grid.firstCellTop = leftOf(0).top();
    grid.rowsLaidOut = measured.size() + kept.size();
    return grid;
  }

  // A cell's widths as Qt would find them, reckoned from its words.
  struct CellEstimate {
    double narrowest = 0;
    double widest = 0;
    // Words alone cannot tell for pictures, tabs, soft hyphens and raised or lowered text.
    bool sure = true;
  };
  // How far a reckoned width may fall short of Qt's: words measured apart miss letters
  // kerned across a space or a style's edge.
  double estimateSlackFor() const { return 0.25 * style_.fontPixelSize; }
  // Of the cells within the slack of a column's largest, how many are laid out.
  static constexpr std::size_t closestMeasured = 16;

  // Each cell of the rows, row by row: its words (each with the spaces after it, in one
  // style) measured once per font, the narrowest the largest of theirs and the width on
  // one line the longest line's sum.
  std::vector<CellEstimate> estimateCells(std::span<const Block> rows, std::size_t columns) const
  {
    struct Measured {
      double narrowest;
      double width;
    };
    struct Font {
      QFont font;
      QFontMetricsF metrics;
      std::unordered_map<std::u16string_view, Measured> words;
      // What a line's last word adds past its advance, its last letter reaching further.
      std::unordered_map<std::u16string_view, double> reaches;
    };
    std::map<std::pair<bool, std::uint16_t>, Font> fonts;
    const auto option = document_->defaultTextOption();
    const auto fontFor = [&](const Block& row, bool header, std::uint16_t style) -> Font& {
      const auto key = std::pair(header, style);
      if (const auto found = fonts.find(key); found != fonts.end())
        return found->second;
      auto format = baseFormat(row);
      if (header)
        format.setFontWeight(QFont::Bold);
      ChapterText::Run run;
      run.style = style;
      const auto font = runFormat(format, run).font().resolve(document_->defaultFont());
      return fonts.emplace(key, Font{font, QFontMetricsF(font), {}, {}}).first->second;
    };
    const auto layOut = [&](QTextLayout& layout) {
      layout.setTextOption(option);
      layout.beginLayout();
      for (auto line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e7);
      layout.endLayout();
    };
    const auto measure = [&](Font& font, std::u16string_view word) -> const Measured& {
      if (const auto found = font.words.find(word); found != font.words.end())
        return found->second;
      const auto text = qtext(word);
      QTextLayout layout(text, font.font);
      layOut(layout);
      return font.words.emplace(word, Measured{layout.minimumWidth(), font.metrics.horizontalAdvance(text)}).first->second;
    };
    // Qt widens a line that could break before its last word by as far as that word's
    // last letter reaches past its advance.
    const auto reach = [&](Font& font, std::u16string_view word) {
      if (const auto found = font.reaches.find(word); found != font.reaches.end())
        return found->second;
      const auto text = QStringLiteral(" ") + qtext(word);
      QTextLayout layout(text, font.font);
      layOut(layout);
      return font.reaches.emplace(word, layout.maximumWidth() - font.metrics.horizontalAdvance(text)).first->second;
    };
    const std::u16string_view text(chapter_.text);
    constexpr std::uint16_t shifted = ChapterText::subscript | ChapterText::superscript;
    std::vector<CellEstimate> estimates;
    estimates.reserve(rows.size() * columns);
    for (const auto& row : rows) {
      const auto cells = cellsOf(row);
      for (std::size_t c = 0; c < columns; ++c) {
        auto& cell = estimates.emplace_back();
        if (c >= cells.size()) {
          cell.sure = false;
          continue;
        }
        const auto from = cells[c].start;
        const auto to = c + 1 < cells.size() ? cells[c + 1].start - 1 : row.start + row.length;
        double line = 0;
        std::size_t wordsOnLine = 0;
        Font* lastFont = nullptr;
        std::u16string_view lastWord;
        const auto endLine = [&] {
          if (wordsOnLine > 1)
            line += reach(*lastFont, lastWord);
          cell.widest = std::max(cell.widest, line);
          line = 0;
          wordsOnLine = 0;
        };
        // A stretch of one style, cut into words.
        const auto add = [&](std::int64_t at, std::int64_t end, std::uint16_t style) {
          if (at >= end)
            return;
          if (style & shifted)
            cell.sure = false;
          auto& font = fontFor(row, cells[c].header, style);
          while (at < end) {
            auto stop = at;
            while (stop < end && text[static_cast<std::size_t>(stop)] != u' ' &&
                   text[static_cast<std::size_t>(stop)] != ChapterText::lineSeparator)
              ++stop;
            while (stop < end && text[static_cast<std::size_t>(stop)] == u' ')
              ++stop;
            if (stop > at) {
              const auto word = text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(stop - at));
              if (word.find_first_of(u"\t\u00AD\uFFFC") != std::u16string_view::npos)
                cell.sure = false;
              const auto& measured = measure(font, word);
              cell.narrowest = std::max(cell.narrowest, measured.narrowest);
              line += measured.width;
              ++wordsOnLine;
              lastFont = &font;
              lastWord = word;
            }
            if (stop < end && text[static_cast<std::size_t>(stop)] == ChapterText::lineSeparator) {
              endLine();
              ++stop;
            }
            at = stop;
          }
        };
        auto at = from;
        for (const auto& run : row.runs) {
          const auto start = std::clamp(run.start, from, to);
          const auto end = std::clamp(run.start + run.length, from, to);
          if (start >= end)
            continue;
          add(at, start, 0);
          add(start, end, run.style);
          at = end;
        }
        add(at, to, 0);
        endLine();
      }
    }
    return estimates;
  }

  void addCellsAsBlocks(const Block& row)
  {
    const auto cells = cellsOf(row);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const double em = style_.fontPixelSize;
      QTextBlockFormat cellFormat;
      cellFormat.setLineHeight(std::max(0.0, style_.lineHeight - 1) * em, QTextBlockFormat::LineDistanceHeight);
      auto cellBase = baseFormat(row);
      if (cells[c].header)
        cellBase.setFontWeight(QFont::Bold);
      if (std::exchange(first_, false)) {
        cursor_.setBlockFormat(cellFormat);
        cursor_.setBlockCharFormat(cellBase);
      } else {
        cursor_.insertBlock(cellFormat, cellBase);
      }
      const auto end = c + 1 < cells.size() ? cells[c + 1].start - 1 : row.start + row.length;
      addRuns(row, cells[c].start, end, cellBase);
    }
  }

  // Qt's list marks all its items changed at each one added: one list of many items
  // would take quadratic time to build and to lay out as it grows. A bulleted item draws
  // alike in a list of its own, so a list takes so many items, then another goes on. A
  // numbered one counts its items: past the first ones each goes into a list of at most
  // nine, by its number's digits (see numberedList). Lists nested deeper than a block can
  // tell apart are told apart by their element: each counts from one, as in the markup.
  void placeInList(const Block& block)
  {
    if (block.listDepth == 0) {
      lists_.clear();
      return;
    }
    lists_.erase(lists_.upper_bound(block.listDepth), lists_.end());
    if (block.kind != BlockKind::listItem)
      return;
    auto found = lists_.find(block.listDepth);
    if (found == lists_.end() || found->second.ordered != block.orderedList ||
        (block.listDepth == deepestList && found->second.element != block.list)) {
      QTextListFormat format;
      format.setStyle(block.orderedList ? QTextListFormat::ListDecimal
                      : block.listDepth % 2 == 1 ? QTextListFormat::ListDisc
                                                : QTextListFormat::ListCircle);
      format.setIndent(block.listDepth + 2 * block.quoteDepth);
      lists_[block.listDepth] = {format, cursor_.createList(format), block.orderedList, block.list, 1, {}};
      return;
    }
    auto& open = found->second;
    const auto number = ++open.items;
    if (!open.ordered) {
      if ((number - 1) % ChapterDocument::mostBulletedItems == 0)
        open.first = cursor_.createList(open.format);
      else
        open.first->add(cursor_.block());
    } else if (number < firstCountedByDigits) {
      open.first->add(cursor_.block());
    } else {
      numberedList(open, number);
    }
  }

  // Qt numbers a list's items from one, and its format can put text before and after
  // the number. Item n = P·10^(k+1) + j·10^k (j from 1 to 9) is item j of the list whose
  // number has P before it and k zeros after: 110, 120, ... 190 are "1" with 1 to 9 and "0".
  void numberedList(OpenList& open, std::int64_t number)
  {
    int zeros = 0;
    auto rest = number;
    for (; rest % 10 == 0; rest /= 10)
      ++zeros;
    const auto key = std::pair(rest / 10, zeros);
    const auto list = open.byDigits.find(key);
    // Its items come in order, the first (j = 1) opening it.
    if (rest % 10 == 1 || list == open.byDigits.end()) {
      auto format = open.format;
      format.setNumberPrefix(key.first > 0 ? QString::number(key.first) : QString());
      format.setNumberSuffix(QString(zeros, u'0') + u'.');
      open.byDigits[key] = cursor_.createList(format);
      return;
    }
    list->second->add(cursor_.block());
    if (rest % 10 == 9)
      open.byDigits.erase(list);
  }

  // Text of the chapter between two offsets, pictures as images.
  void addText(std::int64_t from, std::int64_t to, const QTextCharFormat& format)
  {
    const std::u16string_view text(chapter_.text);
    while (from < to) {
      // Only within the stretch: a search to the chapter's end for every run made a
      // long chapter without pictures take quadratic time.
      const auto stretch = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
      const auto object = stretch.find(ChapterText::objectReplacement);
      const auto stop = object == std::u16string_view::npos ? to : from + static_cast<std::int64_t>(object);
      if (stop > from)
        cursor_.insertText(qtext(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(stop - from))),
                           format);
      if (stop < to) {
        addImage(stop, format);
        from = stop + 1;
      } else {
        from = stop;
      }
    }
  }

  void addImage(std::int64_t offset, const QTextCharFormat& format)
  {
    const auto found = std::ranges::find(chapter_.images, offset, &ChapterText::Image::offset);
    const auto path = found == chapter_.images.end() ? std::string() : found->path;
    QTextImageFormat image;
    image.merge(format);
    image.setName(QString::fromStdString(ChapterDocument::imageResourceName(path)));
    image.setToolTip(found == chapter_.images.end() ? QString() : QString::fromStdString(found->alt));
    QSizeF size(1, 1);
    const auto picture = path.empty() || !images_ ? nullptr : images_(path);
    QImage drawn;
    if (picture)
      drawn.loadFromData(picture->getPNGData().data(), static_cast<int>(picture->getPNGData().size()), "PNG");
    if (!drawn.isNull()) {
      size = QSizeF(picture->getWidth(), picture->getHeight());
    } else if (images_) {
      // A picture that cannot be read or decoded (too large, damaged, outside the book)
      // still shows where it was.
      drawn = missingPicture();
      size = drawn.size();
    }
    if (!drawn.isNull())
      document_->addResource(QTextDocument::ImageResource, QUrl(image.name()), drawn);
    if (found != chapter_.images.end() && found->width > 0 && found->height > 0)
      size = QSizeF(found->width, found->height);
    else if (found != chapter_.images.end() && found->width > 0 && size.width() > 0)
      size = QSizeF(found->width, size.height() * found->width / size.width());
    if (style_.maxImageWidth > 0 && size.width() > style_.maxImageWidth)
      size = QSizeF(style_.maxImageWidth, size.height() * style_.maxImageWidth / size.width());
    if (style_.maxImageHeight > 0 && size.height() > style_.maxImageHeight)
      size = QSizeF(size.width() * style_.maxImageHeight / size.height(), style_.maxImageHeight);
    image.setWidth(size.width());
    image.setHeight(size.height());
    cursor_.insertImage(image);
  }

  static QImage missingPicture()
  {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 2));
    painter.drawRect(QRectF(1, 1, 158, 118));
    // A landscape with its sun, crossed out.
    painter.setBrush(QColor(0xBB, 0xBB, 0xBB));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(104, 42), 10, 10);
    painter.drawPolygon(QPolygonF({QPointF(40, 90), QPointF(68, 52), QPointF(88, 76), QPointF(100, 64),
                                   QPointF(122, 90)}));
    painter.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 3));
    painter.drawLine(QPointF(36, 30), QPointF(126, 100));
    painter.end();
    return image;
  }

  const ChapterText& chapter_;
  const ChapterDocument::Style style_;
  const ChapterDocument::ImageLoader images_;
  const std::int64_t from_;
  const std::int64_t to_;
  const std::shared_ptr<ChapterDocument::TableGrids> grids_;
  std::unique_ptr<QTextDocument> document_;
  QTextCursor cursor_;
  static constexpr int deepestList = std::numeric_limits<decltype(Block::listDepth)>::max();
  static constexpr std::int64_t firstCountedByDigits = 100;
  std::map<int, OpenList> lists_; // by depth
  bool afterTable_ = false;
  bool first_ = true;
  std::size_t next_ = 0; // the next block to add
  std::vector<std::int64_t> splits_; // of the block being added
  std::int64_t piece_ = -1;           // where its next piece starts; -1 between blocks
  std::int64_t resumeAt_ = -1;        // the piece the document starts with, until it is added
  double lead_ = 0;                   // the space above the first block
  std::int64_t resumeStart_ = 0;      // where the document starts in the chapter
  bool startsAtRow_ = false;          // at one of a long table's rows
  QTextTable* growingTable_ = nullptr; // the long table being added a row at a time
  QTextBlockFormat continuation_;
  QTextCharFormat base_;
};

} // namespace

namespace ChapterDocument {

bool cutsTable(const ChapterText& chapter, std::int32_t table)
{
  std::int64_t held = 0;
  std::size_t columns = 0;
  for (const auto& block : chapter.blocks) {
    if (block.kind != BlockKind::tableRow || block.table != table)
      continue;
    // A cell spanning columns shares its width out in the order of the rows.
    if (block.cells.empty() || std::ranges::any_of(block.cells, [](const auto& cell) { return cell.columns != 1; }) ||
        (columns != 0 && block.cells.size() != columns))
      return false;
    columns = block.cells.size();
    held += block.length;
  }
  return held > longestTable;
}

std::int64_t startBefore(const ChapterText& chapter, std::int64_t offset)
{
  const auto& blocks = chapter.blocks;
  std::map<std::int32_t, bool> cut; // whether each table met is a long one, cut between its rows
  for (auto at = std::ranges::upper_bound(blocks, offset, {}, &Block::start); at != blocks.begin();) {
    const auto& block = *--at;
    if (block.kind == BlockKind::tableRow) {
      const auto known = cut.try_emplace(block.table, false);
      if (known.second)
        known.first->second = cutsTable(chapter, block.table);
      if (known.first->second)
        return block.start;
      continue;
    }
    if (block.inTable)
      continue;
    // A long paragraph's pieces, the latest first.
    const auto points = splitPointsOf(chapter, block);
    for (auto point = points.rbegin(); point != points.rend(); ++point)
      if (*point + 1 <= offset)
        return *point + 1;
    // A bulleted list's item starts a list of its own alike; a numbered one would count
    // from one again, and a heading belongs with the text after it.
    const bool outsideLists =
        block.listDepth == 0 || (block.kind == BlockKind::listItem && block.listDepth == 1 && !block.orderedList);
    if (block.kind != BlockKind::heading && outsideLists)
      return block.start;
  }
  return 0;
}

std::string imageResourceName(const std::string& path)
{
  return "lexivane-image:" + path;
}

std::unique_ptr<QTextDocument> make(const ChapterText& chapter, const Style& style, const ImageLoader& images)
{
  return Maker(chapter, style, images).make();
}

struct Builder::Impl {
  Impl(const ChapterText& chapter, const Style& style, const ImageLoader& images, std::int64_t from, double lead,
       std::shared_ptr<TableGrids> grids)
      : maker(chapter, style, images, 0, std::numeric_limits<std::int64_t>::max(), std::move(grids))
  {
    if (from > 0 || lead > 0)
      maker.startAt(from, lead);
  }
  Maker maker;
};

Builder::Builder(std::shared_ptr<const ChapterText> chapter, const Style& style, const ImageLoader& images,
                 std::int64_t from, double lead, std::shared_ptr<TableGrids> grids)
    : chapter_(std::move(chapter)), impl_(std::make_unique<Impl>(*chapter_, style, images, from, lead, std::move(grids)))
{
}

Builder::~Builder() = default;

QTextDocument& Builder::document() { return impl_->maker.document(); }
bool Builder::complete() const { return impl_->maker.complete(); }
std::int64_t Builder::addedTo() const { return impl_->maker.addedTo(); }
std::int64_t Builder::base() const { return impl_->maker.base(); }
bool Builder::addThrough(std::int64_t offset) { return impl_->maker.addThrough(offset); }

std::unique_ptr<QTextDocument> makePart(const ChapterText& chapter, const Style& style, const ImageLoader& images,
                                        std::int64_t from, std::int64_t to)
{
  return Maker(chapter, style, images, from, to).make();
}

} // namespace ChapterDocument
