#pragma once

#include "platform/lexivane/content/ChapterText.h"

#include <cstdint>
#include <string>

// Reads one XHTML document of a book into its ChapterText. Forgiving as a reader must be
// with real books: markup that is not well-formed (unclosed or stray tags, HTML entities,
// a bare "&"), unknown elements and any encoding label are read as far as they make
// sense, and nothing is ever fetched: no DTD, no entity outside the document, no
// reference outside the container. Deterministic for the same bytes. Runs on any thread.
namespace ChapterBuilder {

ChapterText build(const std::string& bytes, std::int32_t spineIndex, std::string idref, std::string path);

// The synthetic path under which the n-th (from 1) inline SVG of a spine item is served.
std::string inlineSvgPath(std::int32_t spineIndex, std::size_t number);

} // namespace ChapterBuilder
