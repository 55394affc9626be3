#include "Recorder.h"

#include "platform/reactive/Action.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/operators/Just.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

std::string describeError(const ActionError& error)
{
  return std::holds_alternative<ActionNotEnabled>(error) ? "notEnabled" : "underlyingError";
}

// An action whose every execution is a subject the test drives.
struct ActionFixture : testing::Test {
  std::vector<PublishSubject<std::string>> runs;
  Action<int, std::string> action{[this](int input) {
    runs.emplace_back();
    (void)input;
    return Observable<std::string>(runs.back());
  }};
  Recorder<bool> executing;
  Recorder<std::string> elements;
  Events errors;
  DisposeBag bag;

  void SetUp() override
  {
    executing.record(action.executing()).disposed(bag);
    elements.record(action.elements()).disposed(bag);
    action.errors().subscribe([this](const ActionError& e) { errors.push_back(describeError(e)); }).disposed(bag);
  }
};

TEST_F(ActionFixture, ReportsExecutingAroundEachExecutionAndForwardsItsElements)
{
  EXPECT_EQ(executing.events, (Events{"false"}));
  action.execute(1);
  runs[0].onNext("a");
  runs[0].onNext("b");
  runs[0].onCompleted();
  action.execute(2);
  runs[1].onNext("c");
  runs[1].onCompleted();
  EXPECT_EQ(executing.events, (Events{"false", "true", "false", "true", "false"}));
  EXPECT_EQ(elements.events, (Events{"a", "b", "c"}));
  EXPECT_TRUE(errors.empty());

  Recorder<bool> late;
  auto subscription = late.record(action.executing());
  EXPECT_EQ(late.events, (Events{"false"}));
}

TEST_F(ActionFixture, ExecuteWhileRunningIsRefusedAndLeavesTheRunningExecutionAlone)
{
  action.execute(1);
  action.execute(2);
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(errors, (Events{"notEnabled"}));
  runs[0].onNext("a");
  runs[0].onCompleted();
  EXPECT_EQ(elements.events, (Events{"a"}));
  EXPECT_EQ(executing.events, (Events{"false", "true", "false"}));
}

TEST_F(ActionFixture, AFailingWorkEndsTheExecutionWithAnUnderlyingError)
{
  action.execute(1);
  runs[0].onError(std::make_exception_ptr(TestError()));
  EXPECT_EQ(errors, (Events{"underlyingError"}));
  EXPECT_EQ(executing.events, (Events{"false", "true", "false"}));
  action.execute(2);
  EXPECT_EQ(runs.size(), 2u);
}

TEST(Action, AWorkWhoseOwnerIsGoneYieldsNothingAndEndsTheExecution)
{
  auto owner = std::make_shared<int>(1);
  Action<void, int> action([weak = std::weak_ptr<int>(owner)] {
    auto strong = weak.lock();
    return strong ? Observable<int>::just(*strong) : Observable<int>::empty();
  });
  Recorder<int> elements;
  Recorder<bool> executing;
  auto a = elements.record(action.elements());
  auto b = executing.record(action.executing());
  action.execute();
  owner.reset();
  action.execute();
  EXPECT_EQ(elements.events, (Events{"1"}));
  EXPECT_EQ(executing.events, (Events{"false", "true", "false", "true", "false"}));
}

} // namespace
