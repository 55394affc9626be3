#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which characters stay as they are when text is percent-encoded for one part of a
// URL. Everything else, including every byte of a non-ASCII character, becomes %XX.
enum class URLCharacterSet {
  urlUserAllowed,
  urlHostAllowed,
  urlPathAllowed,
  urlQueryAllowed,
  // A query item's name or value: the query set without '&', '=', '+' and ';', so
  // that a value can never split into, or inject, another item.
  urlQueryItemAllowed,
  urlFragmentAllowed,
  // One path segment: the path set without '/'.
  urlPathComponentAllowed,
};

namespace PercentEncoding {

std::string addingPercentEncoding(std::string_view text, URLCharacterSet allowed);

// None when an escape is malformed ("%4", "%G1") or the result is not valid UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

// Decodes the bytes of well-formed escapes and keeps anything else as it is; for
// text already checked by the URL parser.
std::string decodeBytes(std::string_view text);

bool isHexDigit(char c);
bool isValidUTF8(std::string_view text);

} // namespace PercentEncoding
