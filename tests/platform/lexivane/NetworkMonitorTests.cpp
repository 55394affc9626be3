#include "platform/lexivane/remote/NetworkMonitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NetworkMonitorTest, OnlineUnlessSimulatedAndChangesAreNotRepeated)
{
  auto& monitor = NetworkMonitor::shared();
  EXPECT_TRUE(monitor.isOnline());
  EXPECT_FALSE(monitor.isExpensive());
  std::vector<bool> seen;
  auto subscription = monitor.onlineStatus().subscribe([&](bool online) { seen.push_back(online); });
  monitor.setSimulatedOffline(true);
  monitor.setSimulatedOffline(true);
  monitor.setSimulatedOffline(false);
  monitor.setSimulatedExpensive(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(monitor.isExpensive());
}

} // namespace
