#pragma once

#include <string>

// The texts of an error shown to the user.
struct ErrorMessage {
  std::string title;
  std::string description;

  bool operator==(const ErrorMessage&) const = default;
};
