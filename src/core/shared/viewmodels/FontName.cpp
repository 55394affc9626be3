#include "core/shared/viewmodels/FontName.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 7> fontItems{"Default", "SansSerif", "Old Style", "Modern",
                                                    "Humanist", "Monospace", "Open Dyslexic"};
constexpr std::array<std::string_view, 7> displayNames{"Default font", "SansSerif", "Old Style", "Modern",
                                                       "Humanist", "Monospace", "Open Dyslexic"};

} // namespace

std::optional<FontName> fontName(int rawValue)
{
  if (rawValue < 0 || rawValue >= static_cast<int>(displayNames.size()))
    return std::nullopt;
  return static_cast<FontName>(rawValue);
}

FontName fontName(const std::string& fontItem)
{
  for (std::size_t index = 0; index < fontItems.size(); ++index)
    if (fontItems[index] == fontItem)
      return static_cast<FontName>(index);
  return FontName::nominal;
}

std::string description(FontName font)
{
  const auto index = static_cast<std::size_t>(font);
  return index < displayNames.size() ? std::string(displayNames[index]) : std::string();
}

std::string description(JQBookContentModeEnum mode)
{
  switch (mode) {
  case JQBookContentModeEnum::day:
    return "DAY";
  case JQBookContentModeEnum::night:
    return "NIGHT";
  case JQBookContentModeEnum::sepia:
    return "SEPIA";
  case JQBookContentModeEnum::cyan:
    return "CYAN";
  }
  return "UNKNOWN";
}
