#pragma once

#include <cstdint>

// One highlight: its stored id, unique per account and stable across runs.
class JQHighlightToken {
public:
  JQHighlightToken() = default;
  explicit JQHighlightToken(std::int32_t id) : id_(id) {}

  std::int32_t id() const { return id_; }
  bool operator==(const JQHighlightToken&) const = default;

private:
  std::int32_t id_ = 0;
};
