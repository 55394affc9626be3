#include "platform/webkit/ScriptValue.h"

#include <nlohmann/json.hpp>

ScriptValue ScriptValue::fromJSON(const std::string& json)
{
  const auto value = nlohmann::json::parse(json, nullptr, false);
  if (value.is_discarded() || value.is_null())
    return {};
  if (value.is_boolean())
    return ScriptValue(value.get<bool>());
  if (value.is_number())
    return ScriptValue(value.get<double>());
  if (value.is_string())
    return ScriptValue(value.get<std::string>());
  return ScriptValue(JSON{value.dump()});
}

std::optional<double> ScriptValue::numberValue() const
{
  if (const auto* number = std::get_if<double>(&storage_))
    return *number;
  return std::nullopt;
}
