#pragma once

#include <memory>
#include <string_view>

class NSColor;

// NSColor.fromHex: "RGB", "RRGGBB" or "AARRGGBB" hex digits, with or without a "#"
// and any punctuation or blanks around them. Never fails: a trimmed text of another
// length gives the clear colour, and digits that cannot be read count as 0. A new
// colour on every call; callers that need one often keep it.
std::shared_ptr<NSColor> fromHex(std::string_view hex);
