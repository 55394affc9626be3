#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <optional>
#include <string>

// The base of the library search screens: a view controller with a flag that would keep
// it out of the accessibility tree. Nothing reads the flag yet; it is false after either
// initialiser, so the screens behave as plain view controllers.
class AccessibilityHiddenViewController : public NSViewController {
public:
  AccessibilityHiddenViewController(std::optional<std::string> nibName, const Bundle* bundle)
      : NSViewController(std::move(nibName), bundle)
  {
  }
  explicit AccessibilityHiddenViewController(const NSCoder& coder) : NSViewController(coder) {}

  bool hideFromAccessibility = false;
};
