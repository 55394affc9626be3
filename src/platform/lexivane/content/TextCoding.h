#pragma once

#include <string>
#include <string_view>

// Conversions between the UTF-8 of the framework's texts and the UTF-16 that chapter
// offsets count. Invalid input becomes U+FFFD. Thread-safe.
namespace TextCoding {

std::string utf8(std::u16string_view text);
// Appends one code point, as UTF-8, to `out`.
void appendUtf8(std::string& out, char32_t c);
std::u16string utf16(std::string_view text);

} // namespace TextCoding
