#pragma once

#include "platform/notifications/UNMutableNotificationContent.h"

#include <string>

// Shows the notification after a delay.
struct UNTimeIntervalNotificationTrigger {
  UNTimeIntervalNotificationTrigger(double timeInterval, bool repeats) : timeInterval(timeInterval), repeats(repeats) {}
  double timeInterval;
  bool repeats;
};

struct UNNotificationRequest {
  UNNotificationRequest(std::string identifier, UNNotificationContent content, UNTimeIntervalNotificationTrigger trigger)
      : identifier(std::move(identifier)), content(std::move(content)), trigger(trigger)
  {
  }
  std::string identifier;
  UNNotificationContent content;
  UNTimeIntervalNotificationTrigger trigger;
};

struct UNNotification {
  UNNotificationRequest request;
};

// The action the user chose: one of the category's, or the two below.
inline constexpr const char* UNNotificationDefaultActionIdentifier = "UNNotificationDefaultActionIdentifier";
inline constexpr const char* UNNotificationDismissActionIdentifier = "UNNotificationDismissActionIdentifier";

struct UNNotificationResponse {
  UNNotification notification;
  std::string actionIdentifier;
};
