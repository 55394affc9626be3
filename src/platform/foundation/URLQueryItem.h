#pragma once

#include <optional>
#include <string>

// One name=value pair of a URL query, decoded. A value is absent for "?flag" and
// empty for "?flag=".
struct URLQueryItem {
  std::string name;
  std::optional<std::string> value;

  bool operator==(const URLQueryItem&) const = default;
};
