#pragma once

#include <string>

// The signed-in account's profile as getData() answers it.
struct JQUserRecord {
  std::string guid;
  std::string email;
  std::string firstName;
  std::string lastName;
  bool termsAccepted = false;
  bool operator==(const JQUserRecord&) const = default;
};
