#pragma once

#include <optional>
#include <string>

// The parts of a person's name.
struct PersonNameComponents {
  std::optional<std::string> namePrefix;
  std::optional<std::string> givenName;
  std::optional<std::string> middleName;
  std::optional<std::string> familyName;
  std::optional<std::string> nameSuffix;

  bool operator==(const PersonNameComponents&) const = default;
};
