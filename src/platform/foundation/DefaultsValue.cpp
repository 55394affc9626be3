#include "platform/foundation/DefaultsValue.h"

#include "platform/foundation/detail/DefaultsValueJSON.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <cmath>
#include <limits>

namespace DefaultsValueJSON {
namespace {

using json = nlohmann::json;

json encodeDouble(double value)
{
  if (std::isfinite(value))
    return value;
  return json{{"$double", std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf"}};
}

json encodeBytes(const DefaultsValue::Bytes& bytes)
{
  const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  return json{{"$data", raw.toBase64().toStdString()}};
}

json encodeDictionary(const DefaultsValue::Dictionary& dictionary)
{
  json object = json::object();
  bool needsWrapping = false;
  for (const auto& [key, value] : dictionary) {
    needsWrapping = needsWrapping || key.starts_with('$');
    object[key] = encode(value);
  }
  if (needsWrapping)
    return json{{"$dictionary", std::move(object)}};
  return object;
}

// `nesting` counts the arrays and dictionaries that hold this value.
std::optional<DefaultsValue> decodeAt(const json& value, int nesting);

std::optional<DefaultsValue> decodeDictionary(const json& object, int nesting)
{
  if (nesting > DefaultsValue::maximumNesting)
    return std::nullopt;
  DefaultsValue::Dictionary dictionary;
  for (const auto& [key, item] : object.items()) {
    auto value = decodeAt(item, nesting);
    if (!value)
      return std::nullopt;
    dictionary.emplace(key, std::move(*value));
  }
  return DefaultsValue(std::move(dictionary));
}

std::optional<DefaultsValue> decodeBytes(const json& text)
{
  if (!text.is_string())
    return std::nullopt;
  const auto encoded = QByteArray::fromStdString(text.get<std::string>());
  const auto result = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
  if (!result)
    return std::nullopt;
  return DefaultsValue(DefaultsValue::Bytes(result.decoded.begin(), result.decoded.end()));
}

std::optional<DefaultsValue> decodeSpecialDouble(const json& text)
{
  if (text == "nan")
    return DefaultsValue(std::numeric_limits<double>::quiet_NaN());
  if (text == "inf")
    return DefaultsValue(std::numeric_limits<double>::infinity());
  if (text == "-inf")
    return DefaultsValue(-std::numeric_limits<double>::infinity());
  return std::nullopt;
}

// `nesting` is the level of this value among the arrays and dictionaries that hold
// it (1 for a top-level array or dictionary); a tagged value is no container, so only
// arrays and dictionaries check it against the maximum. That bounds the recursion.
std::optional<DefaultsValue> decodeObject(const json& object, int nesting)
{
  if (object.size() == 1) {
    const std::string& tag = object.begin().key();
    const json& inner = object.begin().value();
    if (tag == "$data")
      return decodeBytes(inner);
    if (tag == "$double")
      return decodeSpecialDouble(inner);
    if (tag == "$dictionary")
      return inner.is_object() ? decodeDictionary(inner, nesting) : std::nullopt;
  }
  for (const auto& [key, item] : object.items())
    if (key.starts_with('$'))
      return std::nullopt;
  return decodeDictionary(object, nesting);
}

std::optional<DefaultsValue> decodeArray(const json& array, int nesting)
{
  if (nesting > DefaultsValue::maximumNesting)
    return std::nullopt;
  DefaultsValue::Array items;
  for (const auto& item : array) {
    auto value = decodeAt(item, nesting);
    if (!value)
      return std::nullopt;
    items.push_back(std::move(*value));
  }
  return DefaultsValue(std::move(items));
}

} // namespace

json encode(const DefaultsValue& value)
{
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>)
          return encodeDouble(v);
        else if constexpr (std::is_same_v<T, DefaultsValue::Bytes>)
          return encodeBytes(v);
        else if constexpr (std::is_same_v<T, DefaultsValue::Array>) {
          json array = json::array();
          for (const auto& item : v)
            array.push_back(encode(item));
          return array;
        } else if constexpr (std::is_same_v<T, DefaultsValue::Dictionary>)
          return encodeDictionary(v);
        else
          return v;
      },
      value.storage());
}

std::optional<DefaultsValue> decode(const json& value) { return decodeAt(value, 0); }

namespace {

std::optional<DefaultsValue> decodeAt(const json& value, int nesting)
{
  switch (value.type()) {
  case json::value_t::boolean:
    return DefaultsValue(value.get<bool>());
  case json::value_t::number_integer:
    return DefaultsValue(value.get<std::int64_t>());
  case json::value_t::number_unsigned:
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return DefaultsValue(value.get<double>());
    return DefaultsValue(value.get<std::int64_t>());
  case json::value_t::number_float:
    return DefaultsValue(value.get<double>());
  case json::value_t::string:
    return DefaultsValue(value.get<std::string>());
  case json::value_t::array:
    return decodeArray(value, nesting + 1);
  case json::value_t::object:
    return decodeObject(value, nesting + 1);
  default:
    return std::nullopt;
  }
}

} // namespace

} // namespace DefaultsValueJSON
