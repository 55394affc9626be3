#include "Recorder.h"

#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/operators/Just.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Skip.h"

#include <gtest/gtest.h>

namespace {

TEST(Driver, ReplacesAnErrorAsTheConversionSays)
{
  PublishSubject<int> failing;
  Recorder<int> justReturn;
  Recorder<int> driveWith;
  auto a = justReturn.record(failing.asDriver(-1));
  auto b = driveWith.record(failing.asDriver(Driver<int>::empty()));
  failing.onNext(1);
  failing.onError(std::make_exception_ptr(TestError()));
  EXPECT_EQ(justReturn.events, (Events{"1", "-1", "done"}));
  EXPECT_EQ(driveWith.events, (Events{"1", "done"}));
}

TEST(Driver, SharesOneUpstreamSubscriptionAndReplaysTheLastValueWhileConnected)
{
  PublishRelay<int> relay;
  int upstreamCalls = 0;
  auto driver = relay
                    .map([&](int v) {
                      ++upstreamCalls;
                      return v;
                    })
                    .asDriver(0);
  Recorder<int> first;
  auto a = first.record(driver);
  relay.accept(5);
  Recorder<int> second;
  auto b = second.record(driver);
  relay.accept(6);
  EXPECT_EQ(upstreamCalls, 2);
  EXPECT_EQ(first.events, (Events{"5", "6"}));
  EXPECT_EQ(second.events, (Events{"5", "6"}));

  a.dispose();
  b.dispose();
  Recorder<int> afterDisconnect;
  auto c = afterDisconnect.record(driver);
  EXPECT_TRUE(afterDisconnect.events.empty());
  relay.accept(7);
  EXPECT_EQ(afterDisconnect.events, (Events{"7"}));
  EXPECT_EQ(upstreamCalls, 3);
}

TEST(Driver, FromABehaviourRelayDeliversTheCurrentValueFirst)
{
  BehaviorRelay<int> relay(3);
  Recorder<int> recorder;
  auto subscription = recorder.record(relay.asDriver().skip(1));
  relay.accept(4);
  EXPECT_EQ(recorder.events, (Events{"4"}));
}

TEST(Signal, DoesNotReplayToALaterSubscriber)
{
  PublishRelay<int> relay;
  auto signal = relay.asSignal();
  Recorder<int> first;
  Recorder<int> second;
  auto a = first.record(signal);
  relay.accept(1);
  auto b = second.record(signal);
  relay.accept(2);
  EXPECT_EQ(first.events, (Events{"1", "2"}));
  EXPECT_EQ(second.events, (Events{"2"}));
}

} // namespace
