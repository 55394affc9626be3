#pragma once

#include <optional>
#include <string>
#include <variant>

// A value that crossed from a page's script: null, a flag, a number, a text, or an
// object or array kept as its JSON text.
class ScriptValue {
public:
  struct JSON {
    std::string text;
    bool operator==(const JSON&) const = default;
  };
  using Storage = std::variant<std::monostate, bool, double, std::string, JSON>;

  ScriptValue() = default;
  ScriptValue(bool value) : storage_(value) {}
  ScriptValue(double value) : storage_(value) {}
  ScriptValue(int value) : storage_(static_cast<double>(value)) {}
  ScriptValue(std::string value) : storage_(std::move(value)) {}
  ScriptValue(const char* value) : storage_(std::string(value)) {}
  ScriptValue(JSON value) : storage_(std::move(value)) {}

  // From JSON text ("\"hi\"", "12", "{...}"); malformed text gives null.
  static ScriptValue fromJSON(const std::string& json);

  bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
  const std::string* stringValue() const { return std::get_if<std::string>(&storage_); }
  std::optional<double> numberValue() const;
  const Storage& storage() const { return storage_; }
  bool operator==(const ScriptValue&) const = default;

private:
  Storage storage_;
};
