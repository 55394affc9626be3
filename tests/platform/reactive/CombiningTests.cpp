#include "Recorder.h"

#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/FlatMapLatest.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/reactive/operators/WithLatestFrom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(CombineLatest, WaitsUntilEverySourceHasEmittedThenEmitsOnEachChange)
{
  PublishRelay<int> numbers;
  PublishRelay<std::string> names;
  Recorder<std::tuple<int, std::string>> recorder;
  auto subscription = recorder.record(combineLatest(numbers, names));
  numbers.accept(1);
  numbers.accept(2);
  EXPECT_TRUE(recorder.events.empty());
  names.accept("a");
  numbers.accept(3);
  names.accept("b");
  EXPECT_EQ(recorder.events, (Events{"(2,a)", "(3,a)", "(3,b)"}));
}

TEST(CombineLatest, ReplayingSourcesGiveExactlyOneTupleAtSubscription)
{
  BehaviorRelay<int> a(1);
  BehaviorRelay<int> b(2);
  BehaviorRelay<int> c(3);
  BehaviorRelay<std::string> d("d");
  Recorder<std::tuple<int, int, int>> three;
  Recorder<std::tuple<int, int, int, std::string>> four;
  auto x = three.record(combineLatest(a, b, c));
  auto y = four.record(combineLatest(a, b, c, d));
  EXPECT_EQ(three.events, (Events{"(1,2,3)"}));
  EXPECT_EQ(four.events, (Events{"(1,2,3,d)"}));
  b.accept(5);
  EXPECT_EQ(three.events, (Events{"(1,2,3)", "(1,5,3)"}));
  EXPECT_EQ(four.events, (Events{"(1,2,3,d)", "(1,5,3,d)"}));
}

TEST(CombineLatest, CompletesWhenAllSourcesHaveCompleted)
{
  PublishSubject<int> a;
  PublishSubject<int> b;
  Recorder<std::tuple<int, int>> recorder;
  auto subscription = recorder.record(combineLatest(a, b));
  a.onNext(1);
  b.onNext(2);
  a.onCompleted();
  b.onNext(3);
  EXPECT_EQ(recorder.events, (Events{"(1,2)", "(1,3)"}));
  b.onCompleted();
  EXPECT_EQ(recorder.events.back(), "done");
}

TEST(WithLatestFrom, SubscribesToTheOtherFirstSoBothReplaysMeet)
{
  BehaviorRelay<int> source(1);
  BehaviorRelay<int> other(10);
  Recorder<std::tuple<int, int>> recorder;
  auto subscription = recorder.record(source.withLatestFrom(other));
  other.accept(11);
  source.accept(2);
  EXPECT_EQ(recorder.events, (Events{"(1,10)", "(2,11)"}));
}

TEST(WithLatestFrom, EmitsNothingBeforeTheOtherHasAValueNorWhenOnlyTheOtherChanges)
{
  PublishRelay<int> source;
  PublishRelay<std::string> other;
  Recorder<std::string> recorder;
  auto subscription = recorder.record(
      source.withLatestFrom(other, [](int value, const std::string& latest) { return latest + describe(value); }));
  source.accept(1);
  other.accept("x");
  other.accept("y");
  source.accept(2);
  EXPECT_EQ(recorder.events, (Events{"y2"}));
}

TEST(Merge, PassesValuesInArrivalOrderAndCompletesAfterAllSources)
{
  PublishSubject<int> a;
  PublishSubject<int> b;
  Recorder<int> recorder;
  auto subscription = recorder.record(Observable<int>::merge(a, b));
  a.onNext(1);
  b.onNext(2);
  a.onNext(3);
  a.onCompleted();
  b.onNext(4);
  EXPECT_EQ(recorder.events, (Events{"1", "2", "3", "4"}));
  b.onCompleted();
  EXPECT_EQ(recorder.events.back(), "done");
}

TEST(Merge, TakesUpToSevenSourcesSubscribedInArgumentOrder)
{
  BehaviorRelay<int> r0(0), r1(1), r2(2), r3(3), r4(4), r5(5), r6(6);
  Recorder<int> recorder;
  auto subscription = recorder.record(Observable<int>::merge(r0, r1, r2, r3, r4, r5, r6));
  r3.accept(30);
  EXPECT_EQ(recorder.events, (Events{"0", "1", "2", "3", "4", "5", "6", "30"}));
}

TEST(FlatMapLatest, OnlyTheNewestInnerStreamPasses)
{
  PublishSubject<int> outer;
  std::map<int, PublishSubject<std::string>> inners;
  Recorder<std::string> recorder;
  auto subscription = recorder.record(outer.flatMapLatest([&](int key) { return Observable<std::string>(inners[key]); }));
  outer.onNext(1);
  inners[1].onNext("a");
  outer.onNext(2);
  inners[1].onNext("late");
  inners[2].onNext("b");
  outer.onCompleted();
  inners[1].onCompleted();
  EXPECT_EQ(recorder.events, (Events{"a", "b"}));
  inners[2].onCompleted();
  EXPECT_EQ(recorder.events, (Events{"a", "b", "done"}));
}

} // namespace
