#include "platform/lexivane/base/LexivaneNotifications.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"

namespace LexivaneNotifications {

void postNow(const std::string& name, NotificationObject object)
{
  const auto session = LexivaneSession::shared();
  const auto config = session ? session->appConfig() : LexivaneSession::appConfig();
  auto& center = config ? config->getNotificationCenter() : NotificationCenter::defaultCenter();
  center.post(name, object);
}

void postLater(const std::string& name, NotificationObject object)
{
  MainScheduler::main().post([name, object = std::move(object)] { postNow(name, object); });
}

} // namespace LexivaneNotifications
