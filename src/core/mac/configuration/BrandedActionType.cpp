#include "core/mac/configuration/BrandedActionType.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<BrandedActionType, std::string_view>, 6> rawValues{{
    {BrandedActionType::readerRequest, "reader"},
    {BrandedActionType::tocRequest, "contents"},
    {BrandedActionType::notebookRequest, "notebook"},
    {BrandedActionType::bookmarksRequest, "bookmarks"},
    {BrandedActionType::figuresRequest, "figures"},
    {BrandedActionType::flashcardRequest, "flashcards"},
}};

} // namespace

std::optional<BrandedActionType> brandedActionType(std::string_view rawValue)
{
  for (const auto& [type, text] : rawValues)
    if (text == rawValue)
      return type;
  return std::nullopt;
}

std::string_view rawValue(BrandedActionType type)
{
  for (const auto& [candidate, text] : rawValues)
    if (candidate == type)
      return text;
  return {};
}
