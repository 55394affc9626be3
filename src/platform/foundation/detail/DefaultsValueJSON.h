#pragma once

#include "platform/foundation/DefaultsValue.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

// JSON form of settings values. Plain JSON holds flags, numbers, text, arrays and
// dictionaries; bytes and non-finite numbers are tagged objects ({"$data": base64},
// {"$double": "nan"}), and a dictionary with a key starting with '$' is wrapped as
// {"$dictionary": {...}} so that no stored dictionary is mistaken for a tag.
namespace DefaultsValueJSON {

nlohmann::json encode(const DefaultsValue& value);

// None for JSON that no value encodes to: null, a malformed tag, or arrays and
// dictionaries nested deeper than DefaultsValue::maximumNesting.
std::optional<DefaultsValue> decode(const nlohmann::json& json);

} // namespace DefaultsValueJSON
