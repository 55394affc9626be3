#pragma once

#include <string>
#include <vector>

// A button a notification offers.
struct UNNotificationAction {
  UNNotificationAction(std::string identifier, std::string title) : identifier(std::move(identifier)), title(std::move(title)) {}
  std::string identifier;
  std::string title;
  bool operator==(const UNNotificationAction&) const = default;
};

// A kind of notification and the actions it offers.
struct UNNotificationCategory {
  UNNotificationCategory(std::string identifier, std::vector<UNNotificationAction> actions)
      : identifier(std::move(identifier)), actions(std::move(actions))
  {
  }
  std::string identifier;
  std::vector<UNNotificationAction> actions;
  bool operator==(const UNNotificationCategory&) const = default;
};
