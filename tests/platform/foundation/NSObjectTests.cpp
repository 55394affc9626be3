#include "platform/foundation/NSObject.h"

#include "platform/foundation/MainScheduler.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Counter : public NSObject {
public:
  Counter()
  {
    addAction("takeAction", &Counter::takeAction);
    addAction("record:", &Counter::record);
  }
  void takeAction() { ++taken; }
  void record(const std::any& with) { received.push_back(std::any_cast<std::string>(with)); }

  int taken = 0;
  std::vector<std::string> received;
};

TEST(NSObject, IdentityIsEqualityByDefault)
{
  Counter a, b;
  EXPECT_TRUE(a.isEqual(&a));
  EXPECT_FALSE(a.isEqual(&b));
  EXPECT_FALSE(a.isEqual(nullptr));
  EXPECT_NE(a.hash(), b.hash());
  EXPECT_NE(a.description().find("Counter: 0x"), std::string::npos) << a.description();
}

TEST(NSObject, ActionTableAnswersOnlyRegisteredSelectors)
{
  Counter c;
  EXPECT_TRUE(c.respondsToSelector("takeAction"));
  EXPECT_FALSE(c.respondsToSelector("takeaction"));
  EXPECT_TRUE(c.perform("record:", std::string("x")));
  EXPECT_FALSE(c.perform("missing:"));
  EXPECT_EQ(c.received, std::vector<std::string>{"x"});
  c.removeAction("record:");
  EXPECT_FALSE(c.respondsToSelector("record:"));
}

TEST(NSObject, PerformAfterDelayRunsTheSelectorWhenDue)
{
  auto c = std::make_shared<Counter>();
  NSObject::perform(c, "takeAction", 0.5);
  clock().advance(0.49);
  EXPECT_EQ(c->taken, 0);
  clock().advance(0.01);
  EXPECT_EQ(c->taken, 1);
}

TEST(NSObject, CancellingByTargetAndBySelector)
{
  struct Case {
    const char* name;
    bool bySelector;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"every request of the target", false, {"other target"}},
      {"only the named selector", true, {"second selector", "other target"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = std::make_shared<Counter>();
    auto other = std::make_shared<Counter>();
    std::vector<std::string> ran;
    NSObject::perform(target, "hideTooltip", 0.5, [&] { ran.push_back("first selector"); });
    NSObject::perform(target, "showTooltip", 0.5, [&] { ran.push_back("second selector"); });
    NSObject::perform(other, "hideTooltip", 0.5, [&] { ran.push_back("other target"); });
    if (c.bySelector)
      NSObject::cancelPreviousPerformRequests(target.get(), "hideTooltip");
    else
      NSObject::cancelPreviousPerformRequests(target.get());
    clock().runUntilIdle();
    EXPECT_EQ(ran, c.expected);
  }
}

TEST(NSObject, PendingRequestKeepsItsTargetAliveUntilItRuns)
{
  auto c = std::make_shared<Counter>();
  std::weak_ptr<Counter> watch = c;
  NSObject::perform(c, "takeAction", 1.0);
  c.reset();
  EXPECT_FALSE(watch.expired());
  clock().runUntilIdle();
  EXPECT_TRUE(watch.expired());
}

TEST(NSObject, CancelledRequestReleasesItsTarget)
{
  auto c = std::make_shared<Counter>();
  std::weak_ptr<Counter> watch = c;
  NSObject::perform(c, "takeAction", 1.0);
  NSObject::cancelPreviousPerformRequests(c.get());
  c.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(NSObject, RequestRunningLaterIsNotCancelledByAnEarlierRunsCleanup)
{
  // A request that has run must not be found by a later cancel, and a new one made
  // from inside the first must survive the first one's bookkeeping.
  auto c = std::make_shared<Counter>();
  NSObject::perform(c, "again", 0.1, [c] { NSObject::perform(c, "takeAction", 0.1); });
  clock().advance(0.15);
  clock().advance(0.1);
  EXPECT_EQ(c->taken, 1);
}

} // namespace
