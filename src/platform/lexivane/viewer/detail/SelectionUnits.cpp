#include "platform/lexivane/viewer/detail/SelectionUnits.h"

#include "platform/lexivane/content/ChapterText.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace detail {

std::optional<TextSpan> wordAround(const ChapterText& chapter, std::int64_t offset)
{
  const auto length = chapter.length();
  if (offset < 0 || offset >= length)
    return std::nullopt;
  // Words lie within a block, and no word is longer than this: a paragraph of megabytes
  // is not scanned for one click.
  constexpr std::int64_t reach = 512;
  const auto block = blockAround(chapter, offset);
  const auto from = std::max(block ? block->first : 0, offset - reach);
  const auto to = std::min(block ? block->second : length, offset + reach);
  if (offset >= to)
    return std::nullopt;
  const QString text = QString::fromRawData(reinterpret_cast<const QChar*>(chapter.text.data() + from), qsizetype(to - from));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  const auto at = qsizetype(offset - from);
  finder.setPosition(at);
  const auto start = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
  if (start < 0)
    return std::nullopt;
  finder.setPosition(start);
  if (!finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
    return std::nullopt; // white space or punctuation: no word to select
  const auto end = finder.toNextBoundary();
  if (end <= at)
    return std::nullopt;
  return TextSpan{from + start, from + end};
}

std::optional<TextSpan> blockAround(const ChapterText& chapter, std::int64_t offset)
{
  const auto found = std::find_if(chapter.blocks.begin(), chapter.blocks.end(), [offset](const ChapterText::Block& block) {
    return offset >= block.start && offset <= block.start + block.length;
  });
  if (found == chapter.blocks.end() || found->length == 0)
    return std::nullopt;
  return TextSpan{found->start, found->start + found->length};
}

} // namespace detail
