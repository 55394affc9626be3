#pragma once

#include <cstdint>

// One bookmark: its stored id, unique per account and stable across runs.
class JQBookmarkToken {
public:
  JQBookmarkToken() = default;
  explicit JQBookmarkToken(std::int32_t id) : id_(id) {}

  std::int32_t id() const { return id_; }
  bool operator==(const JQBookmarkToken&) const = default;

private:
  std::int32_t id_ = 0;
};
