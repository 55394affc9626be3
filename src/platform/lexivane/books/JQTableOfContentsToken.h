#pragma once

#include <cstdint>

// An entry of a table of contents: 1.. in document order; 0 is the root.
class JQTableOfContentsToken {
public:
  JQTableOfContentsToken() = default;
  explicit JQTableOfContentsToken(std::int32_t id) : id_(id) {}
  static JQTableOfContentsToken initWithId(std::int32_t id) { return JQTableOfContentsToken(id); }

  std::int32_t id() const { return id_; }
  bool operator==(const JQTableOfContentsToken&) const = default;

private:
  std::int32_t id_ = 0;
};
