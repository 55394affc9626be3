#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands for the object whose method a timer calls.
struct Target {
  std::vector<double> fireTimes;
  void tick() { fireTimes.push_back(MainScheduler::main().now()); }
};

TEST(Timer, OneShotFiresOnceThenIsInvalidAndReleasesItsTarget)
{
  auto target = std::make_shared<Target>();
  std::weak_ptr<Target> watch = target;
  auto timer = Timer::scheduledTimer(1.5, false, [target](Timer&) { target->tick(); });
  target.reset();
  EXPECT_TRUE(timer->isValid());
  EXPECT_DOUBLE_EQ(timer->timeInterval(), 1.5);
  clock().advance(1.4);
  EXPECT_FALSE(watch.expired()) << "a scheduled timer keeps its target";
  EXPECT_TRUE(watch.lock()->fireTimes.empty());
  auto keep = watch.lock();
  clock().runUntilIdle();
  EXPECT_EQ(keep->fireTimes, std::vector<double>{1.5});
  EXPECT_FALSE(timer->isValid());
  keep.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(Timer, RepeatingTimerKeepsItsCadence)
{
  struct Case {
    double interval;
    double run;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {1.0, 3.5, {1.0, 2.0, 3.0}},
      {0.5, 2.0, {0.5, 1.0, 1.5, 2.0}},
      {2.25, 7.0, {2.25, 4.5, 6.75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    clock().reset();
    Target target;
    auto timer = Timer::scheduledTimer(c.interval, true, [&target](Timer&) { target.tick(); });
    clock().advance(c.run);
    ASSERT_EQ(target.fireTimes.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(target.fireTimes[i], c.expected[i], 1e-9);
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
  }
}

TEST(Timer, FiresOnTimeWhenTheClockMovesInSmallSteps)
{
  Target once;
  Target repeating;
  auto oneShot = Timer::scheduledTimer(1.0, false, [&once](Timer&) { once.tick(); });
  auto tenth = Timer::scheduledTimer(0.1, true, [&repeating](Timer&) { repeating.tick(); });
  for (int i = 0; i < 10; ++i)
    clock().advance(0.1);
  EXPECT_EQ(once.fireTimes, std::vector<double>{1.0});
  EXPECT_EQ(repeating.fireTimes.size(), 10u);
  tenth->invalidate();
}

TEST(Timer, RepeatingTimerFiresOnceAfterAStallAndResumesItsSlots)
{
  Target target;
  auto timer = Timer::scheduledTimer(1.0, true, [&target](Timer&) { target.tick(); });
  clock().stall(5.5);
  clock().advance(0);
  EXPECT_EQ(target.fireTimes, std::vector<double>{5.5});
  clock().advance(1.0);
  EXPECT_EQ(target.fireTimes, (std::vector<double>{5.5, 6.0}));
  timer->invalidate();
}

TEST(Timer, InvalidateInsideTheBlockStopsTheTimerAndReleasesTheBlock)
{
  auto target = std::make_shared<Target>();
  std::weak_ptr<Target> watch = target;
  auto timer = Timer::scheduledTimer(1.0, true, [target](Timer& timer) {
    target->tick();
    if (target->fireTimes.size() == 3)
      timer.invalidate();
  });
  auto keep = target;
  target.reset();
  clock().advance(10);
  EXPECT_EQ(keep->fireTimes, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(clock().pendingCount(), 0u);
  keep.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(Timer, InvalidatingFromOutsideCancelsTheNextFiring)
{
  Target target;
  std::weak_ptr<Timer> watch;
  {
    auto timer = Timer::scheduledTimer(1.0, true, [&target](Timer&) { target.tick(); });
    watch = timer;
  }
  clock().advance(2.5);
  ASSERT_FALSE(watch.expired()) << "the scheduled timer lives without an owner";
  watch.lock()->invalidate();
  clock().advance(5);
  EXPECT_EQ(target.fireTimes, (std::vector<double>{1.0, 2.0}));
  EXPECT_TRUE(watch.expired());
}

TEST(Timer, PlaceholderIsValidUntilInvalidatedAndNeverFires)
{
  Timer placeholder;
  EXPECT_TRUE(placeholder.isValid());
  EXPECT_EQ(clock().pendingCount(), 0u);
  placeholder.invalidate();
  placeholder.invalidate();
  EXPECT_FALSE(placeholder.isValid());
}

TEST(Timer, FiresInsideANestedModalLoop)
{
  Target target;
  auto timer = Timer::scheduledTimer(0.5, true, [&target](Timer&) { target.tick(); });
  bool sessionEnded = false;
  // A modal session under test: the item that opened it serves the queue until done.
  MainScheduler::main().post([&] {
    while (target.fireTimes.size() < 3 && clock().runNext()) {
    }
    sessionEnded = true;
  });
  clock().runNext();
  EXPECT_TRUE(sessionEnded);
  EXPECT_EQ(target.fireTimes, (std::vector<double>{0.5, 1.0, 1.5}));
  timer->invalidate();
}

TEST(Timer, AddingToTheRunLoopChangesNothing)
{
  Target target;
  auto timer = Timer::scheduledTimer(1.0, false, [&target](Timer&) { target.tick(); });
  RunLoop::current().add(timer, RunLoop::Mode::common);
  RunLoop::main().add(timer, RunLoop::Mode::defaultMode);
  clock().runUntilIdle();
  EXPECT_EQ(target.fireTimes, std::vector<double>{1.0});
}

} // namespace
