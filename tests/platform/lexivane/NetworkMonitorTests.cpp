#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/foundation/TestHooks.h"
#include "platform/reactive/DisposeBag.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// The demo can be started offline or on a metered network from its environment; only
// "1" switches either on, and each starts fresh from it.
TEST(NetworkMonitorTest, TheEnvironmentStartsTheDemoOfflineOrMetered)
{
  struct Case {
    const char* offline;
    const char* metered;
    bool online;
    bool expensive;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, false}, {"1", nullptr, false, false}, {nullptr, "1", true, true},
      {"1", "1", false, true},         {"0", "0", true, false},      {"yes", "true", true, false},
  };
  const auto put = [](const char* name, const char* value) {
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  };
  for (const auto& c : cases) {
    put("LEXIVANE_DEMO_OFFLINE", c.offline);
    put("LEXIVANE_DEMO_METERED", c.metered);
    TestHooks::runBeforeEachTest();
    auto& monitor = NetworkMonitor::shared();
    EXPECT_EQ(monitor.isOnline(), c.online) << (c.offline ? c.offline : "unset");
    EXPECT_EQ(monitor.isExpensive(), c.expensive) << (c.metered ? c.metered : "unset");
  }
  put("LEXIVANE_DEMO_OFFLINE", nullptr);
  put("LEXIVANE_DEMO_METERED", nullptr);
  TestHooks::runBeforeEachTest();
  EXPECT_TRUE(NetworkMonitor::shared().isOnline());
  EXPECT_FALSE(NetworkMonitor::shared().isExpensive());
}

} // namespace
