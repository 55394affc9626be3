#pragma once

#include "platform/appkit/accessibility/NSAccessibilityConstants.h"

#include <any>
#include <map>
#include <memory>
#include <string>

class NSObject;

// Posting accessibility notifications. Every post is recorded in order (tests read
// the announcement log); the element is a view, a cell or a window.
namespace NSAccessibility {

using UserInfo = std::map<std::string, std::any>;

void post(const std::shared_ptr<NSObject>& element, const NSAccessibilityNotificationName& notification,
          UserInfo userInfo = {});

} // namespace NSAccessibility

void NSAccessibilityPostNotification(const std::shared_ptr<NSObject>& element,
                                     const NSAccessibilityNotificationName& notification);
void NSAccessibilityPostNotificationWithUserInfo(const std::shared_ptr<NSObject>& element,
                                                 const NSAccessibilityNotificationName& notification,
                                                 NSAccessibility::UserInfo userInfo);
