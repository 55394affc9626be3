#pragma once

#include <cstdint>
#include <optional>
#include <utility>

struct ChapterText;

namespace detail {

using TextSpan = std::pair<std::int64_t, std::int64_t>; // [start, end) of a chapter's text

// What a double click selects: the word at the offset, none on white space or punctuation.
std::optional<TextSpan> wordAround(const ChapterText& chapter, std::int64_t offset);
// What a triple click selects: the block (paragraph, heading, list item, cell row) that
// holds the offset, without its separator.
std::optional<TextSpan> blockAround(const ChapterText& chapter, std::int64_t offset);

} // namespace detail
