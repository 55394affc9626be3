#pragma once

#include "platform/foundation/Notification.h"

#include <string>

// Posting the framework's notifications on the centre the session's configuration names
// (the application's default centre without one).
namespace LexivaneNotifications {

// On a later main-queue turn than the caller's.
void postLater(const std::string& name, NotificationObject object = {});
// At once, for the notices that must reach observers before the caller goes on.
void postNow(const std::string& name, NotificationObject object = {});

} // namespace LexivaneNotifications
