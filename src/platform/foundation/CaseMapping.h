#pragma once

#include <string>
#include <string_view>

namespace String {

// The text in lower case by Unicode's full case mapping, independent of the locale
// ("Ärger" -> "ärger"). Invalid UTF-8 reads as U+FFFD.
std::string lowercased(std::string_view text);

// The text with only its ASCII letters lowered, for markup names, media types and host
// names, where no other letter may match.
std::string asciiLowercased(std::string text);

} // namespace String
