#include "platform/lexivane/store/StoreWrites.h"

#include "platform/lexivane/base/JQStorageEventsMonitor.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/base/LexivaneNotifications.h"
#include "platform/logging/OSLog.h"

#include <any>

namespace StoreWrites {

void report(const std::string& what, const LexivaneError& failure)
{
  os_log(OSLogType::error, lexivaneLog(), "%s %s", what, failure.message());
  LexivaneNotifications::postLater(JQStorageEventsMonitor::WriteDidFailNotification,
                                   NotificationObject(std::any(JQWriteFailureRecord{what, failure.reason()}), nullptr));
}

bool attempt(const std::string& what, const std::function<void()>& write)
{
  try {
    write();
    return true;
  } catch (const LexivaneError& failure) {
    if (failure.kind() != LexivaneError::Kind::storageFailure)
      throw;
    report(what, failure);
    return false;
  }
}

} // namespace StoreWrites
