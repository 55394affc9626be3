#include "platform/lexivane/base/NSColorHex.h"

#include "platform/appkit/graphics/NSColor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

int channel(CGFloat value)
{
  return static_cast<int>(std::lround(std::clamp<CGFloat>(value, 0, 1) * 255));
}

int hexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

} // namespace

std::string hexString(const NSColor& color)
{
  const auto components = color.cgColor();
  std::array<char, 10> text{};
  const int alpha = channel(components.alpha);
  if (alpha == 255)
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X", channel(components.red), channel(components.green),
                  channel(components.blue));
  else
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X%02X", channel(components.red), channel(components.green),
                  channel(components.blue), alpha);
  return text.data();
}

std::shared_ptr<NSColor> colorWithHexString(const std::string& text)
{
  std::string_view digits(text);
  if (digits.starts_with('#'))
    digits.remove_prefix(1);
  else if (digits.starts_with("0x") || digits.starts_with("0X"))
    digits.remove_prefix(2);
  else
    return nullptr;
  if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8)
    return nullptr;
  std::array<int, 4> values{0, 0, 0, 255};
  const std::size_t width = digits.size() == 3 ? 1 : 2;
  for (std::size_t i = 0; i < digits.size() / width; ++i) {
    int value = 0;
    for (std::size_t j = 0; j < width; ++j) {
      const int digit = hexDigit(digits[i * width + j]);
      if (digit < 0)
        return nullptr;
      value = value * 16 + digit;
    }
    values[i] = width == 1 ? value * 17 : value;
  }
  return NSColor::colorWithSRGBRed(values[0] / 255.0, values[1] / 255.0, values[2] / 255.0, values[3] / 255.0);
}
