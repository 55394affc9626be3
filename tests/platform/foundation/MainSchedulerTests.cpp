#include "platform/foundation/MainScheduler.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(MainScheduler, PostedWorkNeverRunsInsideThePostingCall)
{
  bool ran = false;
  MainScheduler::main().post([&] { ran = true; });
  EXPECT_FALSE(ran);
  clock().runUntilIdle();
  EXPECT_TRUE(ran);
}

TEST(MainScheduler, OrdersByDueTimeThenBySubmission)
{
  std::vector<std::string> order;
  auto& s = MainScheduler::main();
  s.schedule(2, [&] { order.push_back("b@2"); });
  s.schedule(1, [&] { order.push_back("a@1"); });
  s.post([&] {
    order.push_back("p1");
    // Scheduled while running: behind everything already queued for the same time.
    MainScheduler::main().post([&] { order.push_back("nested"); });
  });
  s.post([&] { order.push_back("p2"); });
  s.schedule(1, [&] { order.push_back("c@1"); });
  clock().runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"p1", "p2", "nested", "a@1", "c@1", "b@2"}));
  EXPECT_DOUBLE_EQ(clock().now(), 2.0);
}

TEST(MainScheduler, ThousandsOfItemsRunInDueThenSubmissionOrder)
{
  // Enough items that the queue sorts them in bulk and merges a second batch into
  // them, with ties, cancellations and items posted while others run.
  using Ran = std::pair<long, int>; // due in ms, id
  constexpr int count = 5000;
  constexpr int extraCount = 2000;
  unsigned seed = 12345;
  const auto random = [&seed](long below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<long>((seed >> 16) % static_cast<unsigned>(below));
  };
  std::vector<long> dues;
  for (int i = 0; i < count; ++i)
    dues.push_back(random(500));
  std::vector<long> extraDues;
  for (int j = 0; j < extraCount; ++j)
    extraDues.push_back(dues[1] + random(500 - dues[1]));

  std::vector<Ran> ran;
  std::vector<Cancellable> handles;
  for (int i = 0; i < count; ++i) {
    const long due = dues[static_cast<std::size_t>(i)];
    handles.push_back(MainScheduler::main().schedule(static_cast<double>(due) * 0.001, [&, due, i] {
      ran.emplace_back(due, i);
      if (i % 10 == 0)
        MainScheduler::main().post([&ran, due, i] { ran.emplace_back(due, -i); });
      if (i == 1) {
        for (int j = 0; j < extraCount; ++j) {
          const long extraDue = extraDues[static_cast<std::size_t>(j)];
          MainScheduler::main().schedule(static_cast<double>(extraDue - due) * 0.001,
                                         [&ran, extraDue, j] { ran.emplace_back(extraDue, count + j); });
        }
      }
    }));
  }
  for (int i = 0; i < count; i += 7)
    handles[static_cast<std::size_t>(i)].cancel();
  clock().runUntilIdle(3 * count);

  // By due time; at each time the items in submission order (the first batch, then the
  // second), then the posts they made, behind everything already queued for that time.
  std::vector<Ran> expected;
  for (long due = 0; due < 500; ++due) {
    for (int i = 0; i < count; ++i)
      if (dues[static_cast<std::size_t>(i)] == due && i % 7 != 0)
        expected.emplace_back(due, i);
    for (int j = 0; j < extraCount; ++j)
      if (extraDues[static_cast<std::size_t>(j)] == due)
        expected.emplace_back(due, count + j);
    for (int i = 0; i < count; ++i)
      if (dues[static_cast<std::size_t>(i)] == due && i % 7 != 0 && i % 10 == 0)
        expected.emplace_back(due, -i);
  }
  ASSERT_EQ(ran.size(), expected.size());
  EXPECT_TRUE(ran == expected);
}

TEST(MainScheduler, AdvanceRunsOnlyWhatIsDueAndMovesTheClock)
{
  int runs = 0;
  MainScheduler::main().schedule(0.5, [&] { ++runs; });
  MainScheduler::main().schedule(1.5, [&] { ++runs; });
  clock().advance(1.0);
  EXPECT_EQ(runs, 1);
  EXPECT_DOUBLE_EQ(clock().now(), 1.0);
  EXPECT_EQ(clock().pendingCount(), 1u);
  clock().advance(0.5);
  EXPECT_EQ(runs, 2);
}

TEST(MainScheduler, CancellingPendingWorkRemovesItAndLaterCancelsDoNothing)
{
  int runs = 0;
  auto pending = MainScheduler::main().schedule(1, [&] { ++runs; });
  Cancellable self;
  self = MainScheduler::main().schedule(2, [&] {
    ++runs;
    self.cancel(); // cancelling the running item changes nothing
  });
  pending.cancel();
  EXPECT_TRUE(pending.isCancelled());
  clock().runUntilIdle();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(self.isCancelled());
  self.cancel();
  EXPECT_FALSE(self.isCancelled());
}

TEST(MainScheduler, TurnEndObserversRunAfterEveryItemAndAtTheEndOfAdvance)
{
  int turns = 0;
  auto observer = MainScheduler::main().addTurnEndObserver([&] { ++turns; });
  MainScheduler::main().post([] {});
  MainScheduler::main().post([] {});
  clock().advance(0);
  EXPECT_EQ(turns, 3);
  observer.cancel();
  MainScheduler::main().endTurn();
  EXPECT_EQ(turns, 3);
}

TEST(MainScheduler, ATurnEndObserverMayCancelItselfWhileItRuns)
{
  int runs = 0;
  Cancellable observer;
  observer = MainScheduler::main().addTurnEndObserver([&] {
    ++runs;
    observer.cancel();
  });
  MainScheduler::main().endTurn();
  MainScheduler::main().endTurn();
  EXPECT_EQ(runs, 1);
}

TEST(MainScheduler, RunUntilIdleStopsARunawayQueue)
{
  std::function<void()> again = [&] { MainScheduler::main().schedule(1, again); };
  MainScheduler::main().post(again);
  EXPECT_ANY_THROW(clock().runUntilIdle(50));
}

TEST(MainScheduler, RunUntilIdleFailsOnlyWhenWorkIsLeftAfterItsSteps)
{
  for (int items : {1, 3}) {
    clock().reset();
    int ran = 0;
    for (int i = 0; i < items; ++i)
      MainScheduler::main().schedule(i, [&] { ++ran; });
    EXPECT_NO_THROW(clock().runUntilIdle(items)) << items << " items in as many steps";
    EXPECT_EQ(ran, items);
  }
  for (int i = 0; i < 4; ++i)
    MainScheduler::main().post([] {});
  EXPECT_ANY_THROW(clock().runUntilIdle(3));
}

TEST(VirtualScheduler, SmallStepsAddUpExactly)
{
  // Ten steps of 0.1 s make one second, not 0.9999999999999999.
  std::vector<std::string> fired;
  MainScheduler::main().schedule(1.0, [&] { fired.push_back("1 s"); });
  MainScheduler::main().schedule(0.3, [&] { fired.push_back("0.3 s"); });
  for (int i = 0; i < 10; ++i) {
    clock().advance(0.1);
    if (i == 2) {
      EXPECT_EQ(fired, std::vector<std::string>{"0.3 s"}) << "after three steps";
    }
  }
  EXPECT_EQ(fired, (std::vector<std::string>{"0.3 s", "1 s"}));
  EXPECT_EQ(clock().now(), 1.0);

  // A delay scheduled from a time reached by small steps lands on the sum.
  bool late = false;
  MainScheduler::main().schedule(0.7, [&] { late = true; });
  for (int i = 0; i < 7; ++i)
    clock().advance(0.1);
  EXPECT_TRUE(late);
  EXPECT_EQ(clock().now(), 1.7);
}

TEST(MainScheduler, PostFromAnotherThreadLandsInTheQueue)
{
  bool ran = false;
  std::thread worker([&] { MainScheduler::postFromAnyThread([&] { ran = true; }); });
  worker.join();
  EXPECT_FALSE(ran);
  clock().runUntilIdle();
  EXPECT_TRUE(ran);
}

} // namespace
