#pragma once

#include "platform/appkit/accessibility/NSAccessibility.h"

#include <functional>

// Where posted accessibility notifications go besides assistive technologies: the
// test support's announcement log installs itself here.
namespace PostedNotifications {

struct Post {
  std::weak_ptr<NSObject> element;
  NSAccessibilityNotificationName name;
  NSAccessibility::UserInfo userInfo;
};

void install(std::function<void(const Post&)> observer);

} // namespace PostedNotifications
