#include "platform/foundation/PercentEncoding.h"

#include <cstdint>

namespace {

bool isAlphanumeric(unsigned char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isUnreserved(unsigned char c)
{
  return isAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(unsigned char c)
{
  return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isAllowed(unsigned char c, URLCharacterSet set)
{
  if (isUnreserved(c))
    return true;
  switch (set) {
  case URLCharacterSet::urlUserAllowed:
    return isSubDelimiter(c);
  case URLCharacterSet::urlHostAllowed:
    return isSubDelimiter(c) || c == ':' || c == '[' || c == ']';
  case URLCharacterSet::urlPathAllowed:
    return isSubDelimiter(c) || c == ':' || c == '@' || c == '/';
  case URLCharacterSet::urlPathComponentAllowed:
    return isSubDelimiter(c) || c == ':' || c == '@';
  case URLCharacterSet::urlQueryAllowed:
  case URLCharacterSet::urlFragmentAllowed:
    return isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '?';
  case URLCharacterSet::urlQueryItemAllowed:
    return (isSubDelimiter(c) && c != '&' && c != '=' && c != '+' && c != ';') || c == ':' ||
           c == '@' || c == '/' || c == '?';
  }
  return false;
}

int hexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return c - 'A' + 10;
}

} // namespace

namespace PercentEncoding {

bool isHexDigit(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string addingPercentEncoding(std::string_view text, URLCharacterSet allowed)
{
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isAllowed(c, allowed)) {
      result += ch;
    } else {
      result += '%';
      result += digits[c >> 4];
      result += digits[c & 0xF];
    }
  }
  return result;
}

std::string decodeBytes(std::string_view text)
{
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) &&
        isHexDigit(text[i + 2])) {
      result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::optional<std::string> removingPercentEncoding(std::string_view text)
{
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%')
      continue;
    if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
      return std::nullopt;
    i += 2;
  }
  std::string decoded = decodeBytes(text);
  if (!isValidUTF8(decoded))
    return std::nullopt;
  return decoded;
}

bool isValidUTF8(std::string_view text)
{
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t codePoint = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      codePoint = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      codePoint = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      codePoint = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size())
      return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[extra] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

} // namespace PercentEncoding
