#pragma once

#include <cstdint>

// A page of a book's page list: 1.. in list order.
class JQPageLabelToken {
public:
  JQPageLabelToken() = default;
  explicit JQPageLabelToken(std::int32_t id) : id_(id) {}

  std::int32_t id() const { return id_; }
  bool operator==(const JQPageLabelToken&) const = default;

private:
  std::int32_t id_ = 0;
};
