#include "platform/appkit/text/detail/Utf8Ranges.h"

#include "platform/foundation/FatalError.h"

namespace detail {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// UTF-16 units of the character whose lead byte this is.
std::size_t unitsOf(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

} // namespace

std::size_t utf16Offset(const std::string& text, std::size_t byteOffset)
{
  if (byteOffset > text.size())
    fatalError("UTF-8 offset " + std::to_string(byteOffset) + " is past the end of a text of " +
               std::to_string(text.size()) + " bytes");
  if (byteOffset < text.size() && isContinuation(static_cast<unsigned char>(text[byteOffset])))
    fatalError("UTF-8 offset " + std::to_string(byteOffset) + " splits a character");
  std::size_t units = 0;
  for (std::size_t i = 0; i < byteOffset; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!isContinuation(byte))
      units += unitsOf(byte);
  }
  return units;
}

std::size_t utf8Offset(const std::string& text, std::size_t utf16Index)
{
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size() && units < utf16Index) {
    units += unitsOf(static_cast<unsigned char>(text[i]));
    ++i;
    while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i])))
      ++i;
  }
  return i;
}

void checkUtf8Range(const std::string& text, NSRange range, const char* where)
{
  if (range.location > text.size() || range.length > text.size() - range.location)
    fatalError(std::string(where) + ": range {" + std::to_string(range.location) + ", " + std::to_string(range.length) +
               "} is out of bounds of " + std::to_string(text.size()) + " bytes");
  for (std::size_t offset : {range.location, range.upperBound()})
    if (offset < text.size() && isContinuation(static_cast<unsigned char>(text[offset])))
      fatalError(std::string(where) + ": range {" + std::to_string(range.location) + ", " +
                 std::to_string(range.length) + "} splits a character");
}

} // namespace detail
