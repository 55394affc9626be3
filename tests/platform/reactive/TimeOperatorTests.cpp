#include "Recorder.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/operators/Debounce.h"
#include "platform/reactive/operators/Delay.h"
#include "platform/reactive/operators/ReceiveOnMain.h"
#include "platform/reactive/operators/Throttle.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A step of a script, its time in units of the operator's interval. A value of -1
// disposes the subscription instead of sending.
struct Step {
  double at;
  int value;
};

// Plays the script into a relay through `apply` and records the deliveries with
// their times in interval units.
Events play(const std::vector<Step>& script, double interval,
            const std::function<Observable<int>(const Observable<int>&)>& apply)
{
  PublishRelay<int> relay;
  Recorder<int> recorder(interval);
  auto subscription = recorder.record(apply(relay));
  for (const auto& step : script) {
    clock().advance(step.at * interval - clock().now());
    if (step.value < 0)
      subscription.dispose();
    else
      relay.accept(step.value);
  }
  clock().advance(4 * interval);
  return recorder.events;
}

struct ScriptCase {
  const char* name;
  std::vector<Step> script;
  Events expected;
};

TEST(Throttle, LatestDeliversLeadingAndTrailingValuesAtEveryInterval)
{
  const ScriptCase cases[] = {
      {"a lone value passes at once", {{0, 1}}, {"1@0.00"}},
      {"a repeat inside the window comes at its end", {{0, 1}, {0.5, 1}}, {"1@0.00", "1@1.00"}},
      {"a burst gives the first at once and the last at the window's end",
       {{0, 1}, {0.05, 2}, {0.1, 3}, {0.2, 4}, {0.3, 5}},
       {"1@0.00", "5@1.00"}},
      {"after a quiet window a value passes at once", {{0, 1}, {2, 2}}, {"1@0.00", "2@2.00"}},
      {"the trailing delivery opens the next window", {{0, 1}, {0.5, 2}, {1.5, 3}}, {"1@0.00", "2@1.00", "3@2.00"}},
      {"disposal drops the held value", {{0, 1}, {0.5, 2}, {0.7, -1}}, {"1@0.00"}},
  };
  for (double interval : {3.0, 1.0, 5.0, 0.2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " every " + std::to_string(interval) + " s");
      clock().reset();
      EXPECT_EQ(play(c.script, interval, [&](const Observable<int>& s) { return s.throttle(interval, true); }),
                c.expected);
    }
  }
}

TEST(Throttle, FirstDeliversOnlyTheFirstValueOfABurst)
{
  EXPECT_EQ(play({{0, 1}, {0.33, 2}, {0.66, 3}, {2, 4}}, 0.3,
                 [](const Observable<int>& s) { return s.throttle(0.3, false); }),
            (Events{"1@0.00", "4@2.00"}));
}

TEST(Throttle, SeparateThrottlesDoNotAffectEachOther)
{
  PublishRelay<int> downloads;
  PublishRelay<int> removals;
  Recorder<int> a;
  Recorder<int> b;
  auto x = a.record(downloads.throttle(0.3, false));
  auto y = b.record(removals.throttle(0.3, false));
  downloads.accept(1);
  clock().advance(0.1);
  removals.accept(2);
  downloads.accept(3);
  clock().advance(1);
  EXPECT_EQ(a.events, (Events{"1"}));
  EXPECT_EQ(b.events, (Events{"2"}));
}

TEST(Debounce, DeliversOnlyAValueThatStoodForTheInterval)
{
  const ScriptCase cases[] = {
      {"a newer value restarts the wait", {{0, 1}, {0.5, 2}}, {"2@1.50"}},
      {"values far apart each pass", {{0, 1}, {3, 2}}, {"1@1.00", "2@4.00"}},
      {"disposal drops the pending value", {{0, 1}, {0.5, -1}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock().reset();
    EXPECT_EQ(play(c.script, 1.0, [](const Observable<int>& s) { return s.debounce(1.0); }), c.expected);
  }
}

TEST(Delay, DeliversEachValueAfterTheIntervalInOrder)
{
  EXPECT_EQ(play({{0, 1}, {0.3, 2}, {0.3, 3}}, 1.0, [](const Observable<int>& s) { return s.delay(1.0); }),
            (Events{"1@1.00", "2@1.30", "3@1.30"}));
}

TEST(SchedulingHops, ReceiveOnMainDeliversOneTurnLaterInOrderWithPostedBlocks)
{
  PublishRelay<int> relay;
  Events log;
  auto subscription = relay.receive(DispatchQueue::main()).subscribe([&](int v) { log.push_back(describe(v)); });
  DispatchQueue::main().async([&] { log.push_back("before"); });
  relay.accept(1);
  DispatchQueue::main().async([&] { log.push_back("after"); });
  EXPECT_TRUE(log.empty());
  clock().runUntilIdle();
  EXPECT_EQ(log, (Events{"before", "1", "after"}));
}

TEST(SchedulingHops, ObserveOnMainAndDriversDeliverSynchronouslyEvenWhenNested)
{
  PublishRelay<int> clicks;
  PublishRelay<int> textSize;
  Events log;
  auto a = textSize.observeOn(MainScheduler::main()).subscribe([&](int v) { log.push_back("size " + describe(v)); });
  auto b = textSize.asDriver().drive([&](int v) { log.push_back("driver " + describe(v)); });
  auto c = clicks.asDriver().drive([&](int v) {
    log.push_back("click");
    textSize.accept(v * 2);
    log.push_back("click handled");
  });
  clicks.accept(7);
  EXPECT_EQ(log, (Events{"click", "size 14", "driver 14", "click handled"}));
  EXPECT_EQ(clock().pendingCount(), 0u);
}

} // namespace
