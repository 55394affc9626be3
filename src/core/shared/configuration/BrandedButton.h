#pragma once

#include <string>

// One configured button of a reader tab bar, as the brand file gives it.
struct BrandedButton {
  std::string name; // a BrandedActionType raw value, not checked when read
  bool enabled = false;
  std::string icon; // image name
  std::string title;
  std::string label;
  std::string hint;

  friend bool operator==(const BrandedButton&, const BrandedButton&) = default;
};
