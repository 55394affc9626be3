#include "core/shared/dependencies/NetworkMonitorClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/reactive/operators/Just.h"

#include <algorithm>

namespace {

NetworkMonitor& monitor(const char* endpoint)
{
  assertMainThread(endpoint);
  return NetworkMonitor::shared();
}

NetworkMonitorClient fixedValue(bool expensive, bool online, Observable<bool> status)
{
  return {
      .isExpensive =
          [expensive] {
            assertMainThread("NetworkMonitorClient.isExpensive");
            return expensive;
          },
      .isOnline =
          [online] {
            assertMainThread("NetworkMonitorClient.isOnline");
            return online;
          },
      .statusPublisher =
          [status] {
            assertMainThread("NetworkMonitorClient.statusPublisher");
            return status;
          },
  };
}

} // namespace

NetworkMonitorClient DependencyKey<NetworkMonitorClient>::liveValue()
{
  static const NetworkMonitorClient shared{
      .isExpensive = [] { return monitor("NetworkMonitorClient.isExpensive").isExpensive(); },
      .isOnline = [] { return monitor("NetworkMonitorClient.isOnline").isOnline(); },
      .statusPublisher = [] { return monitor("NetworkMonitorClient.statusPublisher").onlineStatus(); },
  };
  return shared;
}

NetworkMonitorClient DependencyKey<NetworkMonitorClient>::testValue()
{
  return fixedValue(false, true, Observable<bool>::empty());
}

NetworkMonitorClient DependencyKey<NetworkMonitorClient>::previewValue()
{
  return fixedValue(true, true, Observable<bool>::just(true));
}

const NetworkMonitorClient& networkMonitor(const DependencyValues& values)
{
  return values.get<NetworkMonitorClient>();
}

void setNetworkMonitor(DependencyValues& values, NetworkMonitorClient client) { values.set(std::move(client)); }

LimitedArray::LimitedArray(int maxCount) : maxCount_(std::max(maxCount, 0)) {}

void LimitedArray::setItems(const std::string& fromLines)
{
  items.clear();
  if (fromLines.empty())
    return;
  const auto limit = static_cast<std::size_t>(maxCount_);
  std::size_t start = 0;
  while (items.size() < limit) {
    const std::size_t end = fromLines.find('\n', start);
    items.push_back(fromLines.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
}

void LimitedArray::addItem(const std::string& item)
{
  if (const auto found = std::find(items.begin(), items.end(), item); found != items.end())
    items.erase(found);
  items.insert(items.begin(), item);
  if (items.size() > static_cast<std::size_t>(maxCount_))
    items.pop_back();
}
