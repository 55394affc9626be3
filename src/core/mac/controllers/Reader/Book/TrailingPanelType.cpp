#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"

std::optional<TrailingPanelType> trailingPanelType(int rawValue)
{
  if (rawValue < 0 || rawValue > 3)
    return std::nullopt;
  return static_cast<TrailingPanelType>(rawValue);
}

std::string description(TrailingPanelType type)
{
  switch (type) {
  case TrailingPanelType::search:
    return "search";
  case TrailingPanelType::workbook:
    return "workbook";
  case TrailingPanelType::none:
    return "none";
  case TrailingPanelType::askwyn:
    return "askwyn";
  }
  return "none";
}
