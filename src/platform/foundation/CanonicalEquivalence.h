#pragma once

#include <string_view>

namespace String {

// Whether two texts are the same text to Unicode: equal once both are put in the same
// normal form, so a composed "é" equals "e" with a combining accent. Nothing else is
// loosened: case, white space and compatibility forms still count. Invalid UTF-8
// reads as U+FFFD.
bool canonicallyEqual(std::string_view a, std::string_view b);

} // namespace String
