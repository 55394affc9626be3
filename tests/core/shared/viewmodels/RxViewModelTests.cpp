#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/reactive/Unit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Counts {
  int active = 0;
  int inactive = 0;
};

// Subscribes the counters to both streams, keeping the subscriptions in `bag`.
void count(RxViewModel& model, Counts& counts, DisposeBag& bag)
{
  model.didBecomeActive().subscribe([&counts](const auto&) { ++counts.active; }).disposed(bag);
  model.didBecomeInactive().subscribe([&counts](const auto&) { ++counts.inactive; }).disposed(bag);
}

TEST(RxViewModel, ANewModelIsInactiveAndReplaysThatToNewSubscribers)
{
  RxViewModel model;
  EXPECT_FALSE(model.active());
  Counts counts;
  DisposeBag bag;
  count(model, counts, bag);
  EXPECT_EQ(counts.active, 0);
  EXPECT_EQ(counts.inactive, 1);
}

TEST(RxViewModel, WritingTheStateSendsOneEventPerChangeAndRepeatsAreIgnored)
{
  RxViewModel model;
  Counts counts;
  DisposeBag bag;
  count(model, counts, bag);
  model.setActive(true);
  EXPECT_TRUE(model.active());
  EXPECT_EQ(counts.active, 1);
  model.setActive(true);
  EXPECT_EQ(counts.active, 1) << "the same value again is no change";
  model.setActive(false);
  model.setActive(true);
  EXPECT_EQ(counts.active, 2);
  EXPECT_EQ(counts.inactive, 2) << "the replay at subscription and one change";

  Counts late;
  count(model, late, bag);
  EXPECT_EQ(late.active, 1) << "a late subscriber hears the current state at once";
  EXPECT_EQ(late.inactive, 0);
}

TEST(RxViewModel, SubscribersRunInsideTheSetterAfterTheStateChanged)
{
  RxViewModel model;
  DisposeBag bag;
  std::optional<bool> seen;
  model.didBecomeActive().subscribe([&](const auto&) { seen = model.active(); }).disposed(bag);
  model.setActive(true);
  EXPECT_EQ(seen, true);
}

TEST(RxViewModel, TheSubjectMadeAfterActivationStartsWithTrue)
{
  RxViewModel model;
  model.setActive(true);
  EXPECT_TRUE(model.activeObservable().value());
}

TEST(RxViewModel, ReleasingTheModelEndsTheSubscriptionsOfItsBag)
{
  auto model = std::make_shared<RxViewModel>();
  auto subject = model->activeObservable();
  int heard = 0;
  subject.asObservable().subscribe([&heard](bool) { ++heard; }).disposed(model->disposeBag());
  EXPECT_EQ(heard, 1);
  subject.onNext(true);
  EXPECT_EQ(heard, 2);
  model.reset();
  subject.onNext(false);
  EXPECT_EQ(heard, 2);
}

TEST(RxViewModel, TheStreamsKeepNoModelAlive)
{
  auto model = std::make_shared<RxViewModel>();
  std::weak_ptr<RxViewModel> weak = model;
  auto stream = model->didBecomeActive();
  model.reset();
  EXPECT_TRUE(weak.expired());
}

} // namespace
