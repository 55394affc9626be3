#pragma once

#include "platform/foundation/DefaultsValue.h"
#include "platform/foundation/URL.h"

#include <optional>
#include <string>
#include <vector>

enum class UNNotificationSound { defaultSound };

// A picture shown with a notification: a PNG file. The file is read when the request is
// added and then deleted, so the caller's temporary file never stays behind.
struct UNNotificationAttachment {
  // Throws NSError when there is no readable file at the URL.
  static UNNotificationAttachment attachment(std::string identifier, const URL& url);

  std::string identifier;
  URL url;
};

// What a notification says.
struct UNMutableNotificationContent {
  std::string title;
  std::string body;
  std::optional<UNNotificationSound> sound;
  std::string categoryIdentifier;
  DefaultsValue::Dictionary userInfo;
  std::vector<UNNotificationAttachment> attachments;
};
using UNNotificationContent = UNMutableNotificationContent;
