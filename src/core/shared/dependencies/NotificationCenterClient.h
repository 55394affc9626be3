#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Notification.h"
#include "platform/reactive/Observable.h"

#include <functional>
#include <string>

// The process's default notification centre: posting by name, and a stream of the
// notifications of a name from any sender. Main thread.
struct NotificationCenterClient {
  std::function<void(const std::string&, const NotificationObject&)> post =
      unimplemented<void(const std::string&, const NotificationObject&)>(
          DECLARATION("NotificationCenterClient.post"));
  // Without an implementation the name asked for is ignored: the stream is that of the
  // empty name, which nothing posts.
  std::function<Observable<Notification>(const std::string&)> publisher = emptyNamePublisher;

  static Observable<Notification> emptyNamePublisher(const std::string& ignoredName);
};

class DependencyValues;
const NotificationCenterClient& notificationCenter(const DependencyValues& values);
void setNotificationCenter(DependencyValues& values, NotificationCenterClient client);

// Previews post to and observe the real default centre. Tests get the all-default
// client: `post` reports its use and posts nothing.
template <>
struct DependencyKey<NotificationCenterClient> {
  static NotificationCenterClient liveValue();
  static NotificationCenterClient testValue() { return NotificationCenterClient(); }
  static NotificationCenterClient previewValue() { return liveValue(); }
};
