#include "platform/lexivane/remote/NetworkMonitor.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <cstdlib>
#include <cstring>

namespace {

bool setInEnvironment(const char* variable)
{
  const char* value = std::getenv(variable);
  return value && std::strcmp(value, "1") == 0;
}

bool offlineByEnvironment() { return setInEnvironment("LEXIVANE_DEMO_OFFLINE"); }
bool expensiveByEnvironment() { return setInEnvironment("LEXIVANE_DEMO_METERED"); }

} // namespace

NetworkMonitor::NetworkMonitor() : online_(!offlineByEnvironment()), expensive_(expensiveByEnvironment()) {}

NetworkMonitor& NetworkMonitor::shared()
{
  static auto& monitor = TestHooks::clearedBeforeEachTest(*new NetworkMonitor, [](NetworkMonitor& m) {
    m.setSimulatedOffline(offlineByEnvironment());
    m.expensive_ = expensiveByEnvironment();
  });
  return monitor;
}

void NetworkMonitor::setSimulatedOffline(bool offline)
{
  assertMainThread("NetworkMonitor::setSimulatedOffline");
  if (online_.value() == offline)
    online_.send(!offline);
}
