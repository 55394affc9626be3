#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A settings value, typed exactly: a flag is never read back as a number, nor text
// as bytes.
class DefaultsValue {
public:
  using Bytes = std::vector<std::uint8_t>;
  using Array = std::vector<DefaultsValue>;
  using Dictionary = std::map<std::string, DefaultsValue>;
  using Storage = std::variant<bool, std::int64_t, double, std::string, Bytes, Array, Dictionary>;

  // How deeply arrays and dictionaries may nest in a stored value (a flat array is
  // one level). Deeper values are refused when set and are damage when read.
  static constexpr int maximumNesting = 100;

  DefaultsValue(bool value) : storage_(value) {}
  DefaultsValue(int value) : storage_(std::int64_t{value}) {}
  DefaultsValue(long value) : storage_(std::int64_t{value}) {}
  DefaultsValue(long long value) : storage_(static_cast<std::int64_t>(value)) {}
  DefaultsValue(double value) : storage_(value) {}
  DefaultsValue(const char* value) : storage_(std::string(value)) {}
  DefaultsValue(std::string value) : storage_(std::move(value)) {}
  DefaultsValue(Bytes value) : storage_(std::move(value)) {}
  DefaultsValue(Array value) : storage_(std::move(value)) {}
  DefaultsValue(Dictionary value) : storage_(std::move(value)) {}

  const Storage& storage() const { return storage_; }

  // The value when it holds a T, else null.
  template <class T>
  const T* getIf() const { return std::get_if<T>(&storage_); }

  bool operator==(const DefaultsValue&) const = default;

private:
  Storage storage_;
};
