#include "platform/appkit/accessibility/NSAccessibility.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/accessibility/detail/PostedNotifications.h"
#include "platform/foundation/MainThread.h"

namespace {

std::function<void(const PostedNotifications::Post&)>& observer()
{
  static std::function<void(const PostedNotifications::Post&)> installed;
  return installed;
}

} // namespace

void PostedNotifications::install(std::function<void(const Post&)> observer_) { observer() = std::move(observer_); }

void NSAccessibility::post(const std::shared_ptr<NSObject>& element, const NSAccessibilityNotificationName& notification,
                           UserInfo userInfo)
{
  assertMainThread("NSAccessibility::post");
  detail::AccessibleBridge::notify(element, notification, userInfo);
  if (observer())
    observer()({element, notification, std::move(userInfo)});
}

void NSAccessibilityPostNotification(const std::shared_ptr<NSObject>& element,
                                     const NSAccessibilityNotificationName& notification)
{
  NSAccessibility::post(element, notification);
}

void NSAccessibilityPostNotificationWithUserInfo(const std::shared_ptr<NSObject>& element,
                                                 const NSAccessibilityNotificationName& notification,
                                                 NSAccessibility::UserInfo userInfo)
{
  NSAccessibility::post(element, notification, std::move(userInfo));
}
