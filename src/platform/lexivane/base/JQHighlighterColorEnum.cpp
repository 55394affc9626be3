#include "platform/lexivane/base/JQHighlighterColorEnum.h"

#include <array>
#include <utility>

namespace {

// Indexed by colour value; some dark texts are upper case on purpose.
constexpr std::array<std::pair<const char*, const char*>, 10> colorTable{{
    {"#ffa0ea", "#ce3eae"},
    {"#f4ed75", "#837900"},
    {"#a1ec80", "#338D0C"},
    {"#80e1fd", "#1A83A1"},
    {"#aca6ff", "#635add"},
    {"#ff7979", "#bc2626"},
    {"#ffc766", "#A96802"},
    {"#47e6b4", "#05835A"},
    {"#8ac6ff", "#2372bc"},
    {"#e5be8b", "#9a713c"},
}};

const std::pair<const char*, const char*>& entry(JQHighlighterColorEnum color)
{
  const auto index = static_cast<int>(color);
  return index >= 0 && index < static_cast<int>(colorTable.size()) ? colorTable[index] : colorTable[0];
}

} // namespace

std::string lightHexColor(JQHighlighterColorEnum color)
{
  return entry(color).first;
}

std::string darkHexColor(JQHighlighterColorEnum color)
{
  return entry(color).second;
}
