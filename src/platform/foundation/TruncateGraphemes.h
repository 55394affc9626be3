#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The first `count` user-perceived characters (grapheme clusters) of a UTF-8 text, or
// the whole text when it has no more. A cut never splits a character, whatever number
// of code points or bytes it is made of; the kept bytes are the text's own. Any thread.
std::string truncateGraphemes(std::string_view text, std::size_t count);
