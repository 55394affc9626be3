#pragma once

#include "platform/lexivane/viewer/speech/JQBookSpeechFilterOptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct BookText;
struct ChapterText;

// One text block as read aloud: a block of a chapter from `start` (where reading began
// inside it, else the block's start) to its end, as the text handed to the engine.
struct SpeechBlock {
  std::int32_t spineIndex = 0;
  std::size_t blockIndex = 0;
  std::int64_t start = 0; // chapter offsets (UTF-16 units)
  std::int64_t end = 0;
  // UTF-8. Line breaks and cell gaps become spaces, a picture its alt text, and what
  // the filter drops is left out.
  std::string text;
  // For each byte of `text`, the chapter range of the character it came from; an alt
  // text's bytes all map to its picture's character.
  std::vector<std::pair<std::int64_t, std::int64_t>> sources;

  // The chapter range of the bytes [location, location + length); clamped to the text.
  std::pair<std::int64_t, std::int64_t> chapterRange(std::size_t location, std::size_t length) const;
};

// Walks a book's blocks for reading aloud, across chapters, skipping blocks that the
// filter leaves empty. Runs on the main thread over an immutable BookText.
namespace SpeechBlocks {

// The block that holds `offset` of the spine item (or the first after it), spoken from
// the start of the word at `offset`; none when no text follows.
std::optional<SpeechBlock> at(const BookText& book, std::int32_t spineIndex, std::int64_t offset,
                              const JQBookSpeechFilterOptions& filter);
std::optional<SpeechBlock> after(const BookText& book, const SpeechBlock& block, const JQBookSpeechFilterOptions& filter);
std::optional<SpeechBlock> before(const BookText& book, const SpeechBlock& block,
                                  const JQBookSpeechFilterOptions& filter);
// The block `blockIndex` of a chapter from `from` on, as spoken with that filter; its
// text is empty when the filter leaves nothing to say.
SpeechBlock make(const ChapterText& chapter, std::size_t blockIndex, std::int64_t from,
                 const JQBookSpeechFilterOptions& filter);

} // namespace SpeechBlocks
