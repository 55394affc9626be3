#include "core/shared/dependencies/NotificationCenterClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/reactive/NotificationCenterPublisher.h"

namespace {

NotificationCenter& defaultCenter(const char* endpoint)
{
  assertMainThread(endpoint);
  static NotificationCenter& center = NotificationCenter::defaultCenter();
  return center;
}

} // namespace

Observable<Notification> NotificationCenterClient::emptyNamePublisher(const std::string&)
{
  return ::publisher(defaultCenter("NotificationCenterClient.publisher"), "");
}

NotificationCenterClient DependencyKey<NotificationCenterClient>::liveValue()
{
  static const NotificationCenterClient shared{
      .post =
          [](const std::string& name, const NotificationObject& object) {
            defaultCenter("NotificationCenterClient.post").post(name, object);
          },
      .publisher =
          [](const std::string& name) {
            return ::publisher(defaultCenter("NotificationCenterClient.publisher"), name);
          },
  };
  return shared;
}

const NotificationCenterClient& notificationCenter(const DependencyValues& values)
{
  return values.get<NotificationCenterClient>();
}

void setNotificationCenter(DependencyValues& values, NotificationCenterClient client) { values.set(std::move(client)); }
