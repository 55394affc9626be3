#include "platform/lexivane/remote/NetworkMonitor.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <cstdlib>
#include <cstring>

namespace {

bool offlineByEnvironment()
{
  const char* value = std::getenv("LEXIVANE_DEMO_OFFLINE");
  return value && std::strcmp(value, "1") == 0;
}

} // namespace

NetworkMonitor::NetworkMonitor() : online_(!offlineByEnvironment()) {}

NetworkMonitor& NetworkMonitor::shared()
{
  static auto& monitor = TestHooks::clearedBeforeEachTest(*new NetworkMonitor, [](NetworkMonitor& m) {
    m.setSimulatedOffline(offlineByEnvironment());
    m.expensive_ = false;
  });
  return monitor;
}

void NetworkMonitor::setSimulatedOffline(bool offline)
{
  assertMainThread("NetworkMonitor::setSimulatedOffline");
  if (online_.value() == offline)
    online_.send(!offline);
}
