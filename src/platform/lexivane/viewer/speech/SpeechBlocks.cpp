#include "platform/lexivane/viewer/speech/SpeechBlocks.h"

#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterText.h"
#include "platform/lexivane/content/TextCoding.h"

#include <algorithm>

namespace {

bool isBlank(const std::string& text)
{
  return std::ranges::all_of(text, [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool dropsRun(const ChapterText::Run& run, const JQBookSpeechFilterOptions& filter)
{
  const bool link = (run.style & ChapterText::link) != 0;
  // A superscript link is a note marker even where the book does not say so.
  const bool citation =
      (run.style & ChapterText::citation) != 0 || (link && (run.style & ChapterText::superscript) != 0);
  return (filter.filterHyperlinks() && link) || (filter.filterCitations() && citation) ||
         (filter.filterMath() && (run.style & ChapterText::math) != 0);
}

bool dropsBlock(const ChapterText::Block& block, const JQBookSpeechFilterOptions& filter)
{
  return (filter.filterTables() && block.inTable) || (filter.filterFigures() && block.inFigure);
}

bool isWordGap(char16_t c)
{
  return c == u' ' || c == u'\t' || c == ChapterText::lineSeparator || c == u'\u00A0' ||
         c == ChapterText::objectReplacement;
}

// Blocks of a spine item, or none for an index outside the book.
const std::vector<ChapterText::Block>* blocksOf(const BookText& book, std::int32_t spineIndex)
{
  const auto* chapter = book.chapter(spineIndex);
  return chapter ? &chapter->blocks : nullptr;
}

// The first block at or after (spine, index) with something to say.
std::optional<SpeechBlock> firstSpoken(const BookText& book, std::int32_t spineIndex, std::size_t index,
                                       std::int64_t from, const JQBookSpeechFilterOptions& filter)
{
  for (auto spine = spineIndex; spine < book.spineCount(); ++spine, index = 0, from = -1) {
    const auto* chapter = book.chapter(spine);
    for (; chapter && index < chapter->blocks.size(); ++index, from = -1) {
      auto block = SpeechBlocks::make(*chapter, index, from, filter);
      if (!block.text.empty())
        return block;
    }
  }
  return std::nullopt;
}

} // namespace

std::pair<std::int64_t, std::int64_t> SpeechBlock::chapterRange(std::size_t location, std::size_t length) const
{
  if (sources.empty())
    return {start, start};
  const auto first = std::min(location, sources.size() - 1);
  const auto last = std::min(location + std::max<std::size_t>(length, 1), sources.size()) - 1;
  return {sources[first].first, std::max(sources[first].first, sources[std::max(first, last)].second)};
}

namespace SpeechBlocks {

SpeechBlock make(const ChapterText& chapter, std::size_t blockIndex, std::int64_t from,
                 const JQBookSpeechFilterOptions& filter)
{
  const auto& block = chapter.blocks.at(blockIndex);
  SpeechBlock out;
  out.spineIndex = chapter.spineIndex;
  out.blockIndex = blockIndex;
  out.end = std::min(block.start + block.length, chapter.length());
  out.start = std::clamp(from, block.start, out.end);
  if (dropsBlock(block, filter))
    return out;
  auto run = block.runs.begin();
  const std::u16string_view text(chapter.text);
  auto add = [&](char32_t c, std::int64_t sourceStart, std::int64_t sourceEnd) {
    TextCoding::appendUtf8(out.text, c);
    out.sources.resize(out.text.size(), {sourceStart, sourceEnd});
  };
  for (auto at = out.start; at < out.end; ++at) {
    while (run != block.runs.end() && run->start + run->length <= at)
      ++run;
    if (run != block.runs.end() && run->start <= at && dropsRun(*run, filter))
      continue;
    const char16_t c = text[static_cast<std::size_t>(at)];
    if (c == ChapterText::objectReplacement) {
      const auto image = std::ranges::find(chapter.images, at, &ChapterText::Image::offset);
      if (filter.filterImageAltText() || image == chapter.images.end() || image->alt.empty())
        continue;
      const auto alt = " " + image->alt + " ";
      out.text += alt;
      out.sources.resize(out.text.size(), {at, at + 1});
    } else if (c == u'\t' || c == ChapterText::lineSeparator) {
      add(U' ', at, at + 1);
    } else if (c >= 0xD800 && c < 0xDC00 && at + 1 < out.end && text[static_cast<std::size_t>(at + 1)] >= 0xDC00 &&
               text[static_cast<std::size_t>(at + 1)] < 0xE000) {
      const char16_t low = text[static_cast<std::size_t>(at + 1)];
      add(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00), at, at + 2);
      ++at;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner is no character; the engine gets valid UTF-8.
      add(0xFFFD, at, at + 1);
    } else {
      add(c, at, at + 1);
    }
  }
  if (isBlank(out.text)) {
    out.text.clear();
    out.sources.clear();
  }
  return out;
}

std::optional<SpeechBlock> at(const BookText& book, std::int32_t spineIndex, std::int64_t offset,
                              const JQBookSpeechFilterOptions& filter)
{
  const auto* chapter = book.chapter(spineIndex);
  if (!chapter)
    return std::nullopt;
  const auto& blocks = chapter->blocks;
  // The block holding the offset, its separator counted with it; else the next one.
  const auto found = std::ranges::find_if(blocks, [&](const auto& block) { return offset <= block.start + block.length; });
  if (found == blocks.end())
    return firstSpoken(book, spineIndex + 1, 0, -1, filter);
  auto from = std::max(offset, found->start);
  const std::u16string_view text(chapter->text);
  while (from > found->start && !isWordGap(text[static_cast<std::size_t>(from - 1)]))
    --from;
  return firstSpoken(book, spineIndex, static_cast<std::size_t>(found - blocks.begin()), from, filter);
}

std::optional<SpeechBlock> after(const BookText& book, const SpeechBlock& block, const JQBookSpeechFilterOptions& filter)
{
  return firstSpoken(book, block.spineIndex, block.blockIndex + 1, -1, filter);
}

std::optional<SpeechBlock> before(const BookText& book, const SpeechBlock& block,
                                  const JQBookSpeechFilterOptions& filter)
{
  auto spine = block.spineIndex;
  auto index = block.blockIndex;
  while (spine >= 0) {
    const auto* blocks = blocksOf(book, spine);
    while (blocks && index > 0) {
      --index;
      auto candidate = make(*book.chapter(spine), index, -1, filter);
      if (!candidate.text.empty())
        return candidate;
    }
    if (--spine >= 0)
      if (const auto* previous = blocksOf(book, spine))
        index = previous->size();
  }
  return std::nullopt;
}

} // namespace SpeechBlocks
