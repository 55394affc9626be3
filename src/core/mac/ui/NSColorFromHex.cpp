#include "core/mac/ui/NSColorFromHex.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/CharacterSet.h"

#include <cstdint>
#include <string>

namespace {

int hexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads as a hex scanner does: an optional "0x", then hex digits up to the first
// other character; 0 when there are none.
std::uint64_t scanHex(std::string_view text)
{
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hexDigit(text[2]) >= 0)
    text.remove_prefix(2);
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = hexDigit(c);
    if (digit < 0)
      break;
    value = value * 16 + std::uint64_t(digit);
  }
  return value;
}

} // namespace

std::shared_ptr<NSColor> fromHex(std::string_view hex)
{
  const std::string trimmed = String::trimmingCharacters(hex, CharacterSet::alphanumerics().inverted());
  const std::uint64_t value = scanHex(trimmed);
  std::uint64_t alpha = 255, red = 0, green = 0, blue = 0;
  switch (String::count(trimmed)) {
  case 3:
    red = (value >> 8) * 17;
    green = ((value >> 4) & 0xF) * 17;
    blue = (value & 0xF) * 17;
    break;
  case 6:
    red = value >> 16;
    green = (value >> 8) & 0xFF;
    blue = value & 0xFF;
    break;
  case 8:
    alpha = value >> 24;
    red = (value >> 16) & 0xFF;
    green = (value >> 8) & 0xFF;
    blue = value & 0xFF;
    break;
  default:
    return NSColor::clear();
  }
  return NSColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}
