#include "core/shared/viewmodels/MockJQHighlighter.h"

#include <array>

std::string MockJQHighlighter::getHexColor() const
{
  static constexpr std::array<const char*, 10> colors = {"#CE3EAE", "#928600", "#3E921A", "#2F9AB9", "#635ADD",
                                                         "#BC2626", "#D6880D", "#0D9A6C", "#2372BC", "#9A713C"};
  const int value = static_cast<int>(color);
  return value >= 0 && value < int(colors.size()) ? colors[std::size_t(value)] : std::string();
}
