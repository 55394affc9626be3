#pragma once

#include <cstdint>

// One text hit of a search: its number (from 0) in reading order.
class JQBookTextToken {
public:
  JQBookTextToken() = default;
  explicit JQBookTextToken(std::int32_t id) : id_(id) {}

  std::int32_t id() const { return id_; }
  bool operator==(const JQBookTextToken&) const = default;

private:
  std::int32_t id_ = 0;
};
