#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DispatchWorkItem.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DispatchQueue, BlocksAndWorkItemsRunOnLaterTurnsInDueOrder)
{
  std::vector<std::string> order;
  auto& queue = DispatchQueue::main();
  queue.asyncAfter(1.0, [&] { order.push_back("after 1.0"); });
  queue.async([&] { order.push_back("block"); });
  queue.async(DispatchWorkItem([&] { order.push_back("item"); }));
  queue.asyncAfter(0.3, DispatchWorkItem([&] { order.push_back("item after 0.3"); }));
  EXPECT_TRUE(order.empty());
  clock().advance(0.3);
  EXPECT_EQ(order, (std::vector<std::string>{"block", "item", "item after 0.3"}));
  clock().advance(0.7);
  EXPECT_EQ(order.back(), "after 1.0");
}

TEST(DispatchQueue, CancelledWorkItemNeverRunsAndReleasesItsCaptures)
{
  auto captured = std::make_shared<int>(1);
  std::weak_ptr<int> watch = captured;
  int runs = 0;
  DispatchWorkItem item([captured, &runs] { ++runs; });
  captured.reset();
  DispatchQueue::main().asyncAfter(2.0, item);
  EXPECT_FALSE(item.isCancelled());
  item.cancel();
  EXPECT_TRUE(item.isCancelled());
  EXPECT_TRUE(watch.expired());
  clock().runUntilIdle();
  EXPECT_EQ(runs, 0);
}

TEST(DispatchQueue, AWorkItemMayCancelItselfWhileItRuns)
{
  int runs = 0;
  std::shared_ptr<DispatchWorkItem> item;
  item = std::make_shared<DispatchWorkItem>([&] {
    ++runs;
    item->cancel();
  });
  DispatchQueue::main().async(*item);
  DispatchQueue::main().async(*item);
  clock().runUntilIdle();
  EXPECT_EQ(runs, 1);
}

TEST(DispatchQueue, PreconditionFailsOffTheMainThread)
{
  EXPECT_NO_THROW(dispatchPrecondition(DispatchQueue::main()));
  bool failed = false;
  std::thread other([&] {
    try {
      dispatchPrecondition(DispatchQueue::main());
    } catch (const FatalErrorRaised&) {
      failed = true;
    }
  });
  other.join();
  EXPECT_TRUE(failed);
}

} // namespace
