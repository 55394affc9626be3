#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace String {

// The text in lower case by Unicode's full case mapping, independent of the locale
// ("Ärger" -> "ärger"). Invalid UTF-8 reads as U+FFFD.
std::string lowercased(std::string_view text);

// The text with only its ASCII letters lowered, for markup names, media types and host
// names, where no other letter may match.
std::string asciiLowercased(std::string text);

// Where the term occurs in the text whatever the case, by Unicode's full case folding
// ("STRASSE" in "Straße", "ΣΟΦΊΑ" in "σοφία"): the UTF-8 byte offset and length in the
// text of each occurrence, searched from the start and resuming after each one. An
// occurrence starts and ends between characters of the text; an empty term occurs
// nowhere. Invalid UTF-8 reads as U+FFFD.
std::vector<std::pair<std::size_t, std::size_t>> caseInsensitiveOccurrences(std::string_view text,
                                                                            std::string_view term);

} // namespace String
