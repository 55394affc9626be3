#include "platform/dependencies/LockIsolated.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(LockIsolated, ChangesFromManyThreadsAreNeverLost)
{
  LockIsolated<std::vector<int>> store;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 500; ++i)
        store.withValue([&](std::vector<int>& values) { values.push_back(t); });
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(store.value().size(), 2000u);
  EXPECT_EQ(store.withValue([](std::vector<int>& values) { return values.size(); }), 2000u);
}

} // namespace
