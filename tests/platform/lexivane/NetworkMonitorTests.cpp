#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/reactive/DisposeBag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NetworkMonitorTest, OnlineUnlessSimulatedAndChangesAreNotRepeated)
{
  auto& monitor = NetworkMonitor::shared();
  EXPECT_TRUE(monitor.isOnline());
  EXPECT_FALSE(monitor.isExpensive());
  std::vector<bool> seen;
  // The monitor outlives the test: the subscription must end with it.
  DisposeBag bag;
  monitor.onlineStatus().subscribe([&](bool online) { seen.push_back(online); }).disposed(bag);
  monitor.setSimulatedOffline(true);
  monitor.setSimulatedOffline(true);
  monitor.setSimulatedOffline(false);
  monitor.setSimulatedExpensive(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(monitor.isExpensive());
}

} // namespace
