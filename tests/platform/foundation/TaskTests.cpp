#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what happened, with "|" at the end of every main-queue turn, so a test can
// tell work that continued inline from work that waited for a turn of its own.
struct Journal {
  std::vector<std::string> entries;
  Cancellable turnObserver;
  ~Journal() { turnObserver.cancel(); }
  void add(std::string entry) { entries.push_back(std::move(entry)); }
  void markTurns()
  {
    turnObserver = MainScheduler::main().addTurnEndObserver([this] {
      if (!entries.empty() && entries.back() != "|")
        entries.push_back("|");
    });
  }
};

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Task<int> immediate(int value) { co_return value; }

Task<int> afterSleep(double seconds, int value, Journal* journal)
{
  co_await Task<>::sleep(seconds);
  if (journal)
    journal->add("callee done");
  co_return value;
}

Task<int> failing(bool suspendFirst)
{
  if (suspendFirst)
    co_await Task<>::sleep(1);
  throw Failure("broken");
}

TEST(Task, RunsAtOnceUntilItsFirstSuspension)
{
  Journal journal;
  auto body = [](Journal* journal) -> Task<> {
    journal->add("start");
    journal->add(std::to_string(co_await immediate(4)));
    co_await Task<>::sleep(1);
    journal->add("after sleep");
  };
  auto task = body(&journal);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"start", "4"}));
  clock().runUntilIdle();
  EXPECT_EQ(journal.entries.back(), "after sleep");
}

TEST(Task, AwaiterContinuesInlineWhenTheCalleeFinishesAfterAWait)
{
  Journal journal;
  auto handle = spawn([](Journal* journal) -> Task<> {
    int value = co_await afterSleep(1, 7, journal);
    journal->add("caller got " + std::to_string(value));
  }, &journal);
  journal.markTurns();
  clock().runUntilIdle();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"callee done", "caller got 7", "|"}));
  EXPECT_DOUBLE_EQ(clock().now(), 1.0);
}

TEST(Task, SpawnNeverRunsInlineAndKeepsFifoWithQueuedBlocks)
{
  Journal journal;
  DispatchQueue::main().async([&] { journal.add("block 1"); });
  auto handle = spawn([](Journal* journal) -> Task<> {
    journal->add("task");
    co_return;
  }, &journal);
  DispatchQueue::main().async([&] { journal.add("block 2"); });
  EXPECT_TRUE(journal.entries.empty());
  clock().runUntilIdle();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"block 1", "task", "block 2"}));
}

TEST(Task, ExceptionsReachTheAwaiter)
{
  for (bool suspendFirst : {false, true}) {
    SCOPED_TRACE(suspendFirst ? "thrown after a suspension" : "thrown before any suspension");
    auto handle = spawn([](bool suspendFirst) -> Task<std::string> {
      try {
        co_await failing(suspendFirst);
        co_return "no exception";
      } catch (const Failure& failure) {
        co_return failure.what();
      }
    }, suspendFirst);
    clock().runUntilIdle();
    EXPECT_EQ(handle.result(), "broken");
  }
}

TEST(Task, SharedHandleRunsOnceAndEachAwaiterResumesOnItsOwnTurnInWaitingOrder)
{
  struct Case {
    const char* name;
    bool fails;
  };
  for (auto [name, fails] : {Case{"value", false}, Case{"exception", true}}) {
    SCOPED_TRACE(name);
    Journal journal;
    int executions = 0;
    auto shared = spawn([](int* executions, bool fails) -> Task<int> {
      ++*executions;
      co_await Task<>::sleep(2);
      if (fails)
        throw Failure("load failed");
      co_return 42;
    }, &executions, fails);
    auto awaiter = [](TaskHandle<int> shared, std::string name, Journal* journal) -> Task<> {
      try {
        journal->add(name + " got " + std::to_string(co_await shared.value()));
      } catch (const Failure& failure) {
        journal->add(name + " caught " + failure.what());
      }
    };
    auto first = spawn(awaiter, shared, std::string("first"), &journal);
    auto second = spawn(awaiter, shared, std::string("second"), &journal);
    clock().advance(1);
    ASSERT_TRUE(journal.entries.empty());
    journal.markTurns();
    clock().runUntilIdle();
    EXPECT_EQ(executions, 1);
    const std::string outcome = fails ? " caught load failed" : " got 42";
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"first" + outcome, "|", "second" + outcome, "|"}));
  }
}

TEST(Task, AwaitingAFinishedHandleDoesNotSuspend)
{
  Journal journal;
  auto shared = spawn([]() -> Task<int> { co_return 5; });
  clock().runUntilIdle();
  ASSERT_TRUE(shared.isFinished());
  auto reader = spawn([](TaskHandle<int> shared, Journal* journal) -> Task<> {
    journal->add("before");
    journal->add(std::to_string(co_await shared.value()));
  }, shared, &journal);
  journal.markTurns();
  clock().runUntilIdle();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"before", "5", "|"}));
}

TEST(Task, CancelThenAwaitThrowsCancellationError)
{
  auto handle = spawn([]() -> Task<int> {
    Task<>::checkCancellation();
    co_return 1;
  });
  handle.cancel();
  EXPECT_TRUE(handle.isCancelled());
  auto awaiter = spawn([](TaskHandle<int> handle) -> Task<std::string> {
    try {
      co_await handle.value();
      co_return "value";
    } catch (const CancellationError&) {
      co_return "cancelled";
    }
  }, handle);
  clock().runUntilIdle();
  EXPECT_EQ(awaiter.result(), "cancelled");
  EXPECT_FALSE(awaiter.isCancelled());
}

TEST(Task, CancellationWakesASleepAtOnce)
{
  double wokeAt = -1;
  auto handle = spawn([](double* wokeAt) -> Task<> {
    try {
      co_await Task<>::sleep(10);
    } catch (const CancellationError&) {
      *wokeAt = MainScheduler::main().now();
    }
  }, &wokeAt);
  clock().advance(1);
  handle.cancel();
  EXPECT_EQ(wokeAt, -1) << "cancel() must not resume the task inside the call";
  clock().runNext();
  EXPECT_DOUBLE_EQ(wokeAt, 1.0);
  EXPECT_EQ(clock().pendingCount(), 0u) << "the sleep's timer is gone";
}

TEST(Task, SleepingInACancelledTaskThrowsWithoutWaiting)
{
  auto handle = spawn([]() -> Task<> { co_await Task<>::sleep(5); });
  handle.cancel();
  clock().runUntilIdle();
  EXPECT_THROW(handle.result(), CancellationError);
  EXPECT_DOUBLE_EQ(clock().now(), 0.0);
}

Task<bool> sawCancellationAfterWaiting(TaskHandle<int> other)
{
  co_await other.value();
  co_return Task<>::isCancelled();
}

TEST(Task, CancellationFlagIsSharedWithDirectlyCalledCoroutinesOnly)
{
  // The inner coroutine sees the flag of the task that called it.
  auto other = spawn([]() -> Task<int> {
    co_await Task<>::sleep(1);
    co_return 0;
  });
  auto caller = spawn([](TaskHandle<int> other) -> Task<bool> { co_return co_await sawCancellationAfterWaiting(other); },
                      other);
  clock().advance(0.5);
  caller.cancel();
  clock().runUntilIdle();
  EXPECT_TRUE(caller.result());
  EXPECT_FALSE(other.isCancelled());

  // A task that merely awaits another's handle does not cancel the other.
  auto download = spawn([]() -> Task<int> {
    co_await Task<>::sleep(2);
    Task<>::checkCancellation();
    co_return 9;
  });
  auto waiter = spawn([](TaskHandle<int> download) -> Task<int> { co_return co_await download.value(); }, download);
  clock().advance(1);
  waiter.cancel();
  clock().runUntilIdle();
  EXPECT_FALSE(download.isCancelled());
  EXPECT_EQ(download.result(), 9);
  EXPECT_EQ(waiter.result(), 9);
}

TEST(Task, SpawnedTaskKeepsItsCallableAndArgumentsAliveWithoutAHandle)
{
  auto captured = std::make_shared<std::string>("captured");
  auto argument = std::make_shared<int>(3);
  std::weak_ptr<std::string> watchCaptured = captured;
  std::weak_ptr<int> watchArgument = argument;
  std::string seen;
  spawn([captured](std::shared_ptr<int> argument, std::string* seen) -> Task<> {
    co_await Task<>::sleep(1);
    *seen = *captured + " " + std::to_string(*argument);
  }, argument, &seen);
  captured.reset();
  argument.reset();
  clock().advance(0.5);
  EXPECT_FALSE(watchCaptured.expired());
  EXPECT_FALSE(watchArgument.expired());
  clock().runUntilIdle();
  EXPECT_EQ(seen, "captured 3");
  EXPECT_TRUE(watchCaptured.expired()) << "the task's frame is freed when it ends";
  EXPECT_TRUE(watchArgument.expired());
}

// A task started just before its queue goes (a test's end, the application's) never
// runs; its frame goes with the queue instead of staying suspended for ever.
TEST(Task, ATaskWhoseFirstStepNeverRunsLetsGoOfItsCallableAndArguments)
{
  auto captured = std::make_shared<std::string>("captured");
  auto argument = std::make_shared<int>(3);
  std::weak_ptr<std::string> watchCaptured = captured;
  std::weak_ptr<int> watchArgument = argument;
  bool ran = false;
  auto handle = spawn([captured](std::shared_ptr<int>, bool* ran) -> Task<> {
    *ran = true;
    co_return;
  }, std::move(argument), &ran);
  captured.reset();
  EXPECT_FALSE(watchCaptured.expired());
  clock().reset();
  EXPECT_TRUE(watchCaptured.expired());
  EXPECT_TRUE(watchArgument.expired());
  EXPECT_FALSE(ran);
  EXPECT_FALSE(handle.isFinished());
}

// The end of a (simulated) process: a task waiting in a sleep, or on a wait that
// completes only afterwards, lets go of every frame in its chain and never resumes.
TEST(Task, ATaskSuspendedWhenItsQueueGoesLetsGoOfItsFramesAndNeverResumes)
{
  struct ExternalWait {
    std::optional<TaskContinuation>* held;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> coroutine) const { held->emplace(coroutine); }
    void await_resume() const {}
  };
  auto inner = [](std::shared_ptr<int>, std::optional<TaskContinuation>* held, bool* resumed) -> Task<> {
    if (held)
      co_await ExternalWait{held};
    else
      co_await Task<>::sleep(48 * 3600);
    *resumed = true;
  };
  std::optional<TaskContinuation> held;
  for (auto* wait : {static_cast<std::optional<TaskContinuation>*>(nullptr), &held}) {
    SCOPED_TRACE(wait ? "external wait" : "sleep");
    auto outerValue = std::make_shared<std::string>("outer");
    auto innerValue = std::make_shared<int>(1);
    std::weak_ptr<std::string> watchOuter = outerValue;
    std::weak_ptr<int> watchInner = innerValue;
    bool resumed = false;
    auto handle = spawn(
        [inner](std::shared_ptr<std::string>, std::shared_ptr<int> value, std::optional<TaskContinuation>* held,
                bool* resumed) -> Task<> { co_await inner(std::move(value), held, resumed); },
        std::move(outerValue), std::move(innerValue), wait, &resumed);
    clock().advance(1);
    ASSERT_FALSE(watchInner.expired());
    clock().reset();
    EXPECT_TRUE(watchOuter.expired());
    EXPECT_TRUE(watchInner.expired());
    if (held) {
      held->resume();
      held.reset();
    }
    clock().runUntilIdle();
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(handle.isFinished());
  }
}

TEST(Task, AnUnawaitedExceptionStaysInTheHandle)
{
  auto handle = spawn([]() -> Task<int> { co_return co_await failing(true); });
  clock().runUntilIdle();
  ASSERT_TRUE(handle.isFinished());
  EXPECT_THROW(handle.result(), Failure);
  auto dropped = spawn([]() -> Task<> {
    co_await failing(false);
  });
  EXPECT_NO_FATAL_FAILURE(clock().runUntilIdle());
}

TEST(Task, ResultOfAnUnfinishedHandleIsAProgrammingError)
{
  auto handle = spawn([]() -> Task<int> { co_return 1; });
  EXPECT_THROW(handle.result(), FatalErrorRaised);
  clock().runUntilIdle();
  EXPECT_EQ(handle.result(), 1);
}

TEST(Task, DroppingATaskObjectLetsItsCoroutineFinish)
{
  Journal journal;
  {
    auto dropped = afterSleep(1, 0, &journal);
  }
  clock().runUntilIdle();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"callee done"}));
}

// A thread-local value, standing in for the dependency registry's override scope.
thread_local int scopeValue = 0;

void registerScopePropagatorOnce()
{
  static bool registered = [] {
    TaskLocals::registerPropagator(
        [] { return std::static_pointer_cast<void>(std::make_shared<int>(scopeValue)); },
        [](TaskLocals::Snapshot snapshot) {
          auto previous = std::make_shared<int>(scopeValue);
          scopeValue = snapshot ? *std::static_pointer_cast<int>(snapshot) : 0;
          return std::static_pointer_cast<void>(previous);
        });
    return true;
  }();
  (void)registered;
}

TEST(Task, TaskLocalsCapturedAtSpawnAreInstalledAroundEveryStep)
{
  registerScopePropagatorOnce();
  std::vector<int> seen;
  scopeValue = 5;
  auto handle = spawn([](std::vector<int>* seen) -> Task<> {
    seen->push_back(scopeValue);
    co_await Task<>::sleep(1);
    seen->push_back(scopeValue);
    auto nested = spawn([](std::vector<int>* seen) -> Task<> {
      seen->push_back(scopeValue);
      co_return;
    }, seen);
    co_await nested.value();
    seen->push_back(scopeValue);
  }, &seen);
  scopeValue = 0;
  std::vector<int> outside;
  MainScheduler::main().schedule(0.5, [&] { outside.push_back(scopeValue); });
  clock().runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{5, 5, 5, 5}));
  EXPECT_EQ(outside, std::vector<int>{0});
  EXPECT_EQ(scopeValue, 0) << "restored after each step";
}

TEST(Task, PropagatorsMayBeRegisteredWhileOtherThreadsStartTasks)
{
  // Registration runs on whichever thread first needs it; tasks start meanwhile. In a
  // child process, so that the thousands of propagators stay there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atomic<bool> done{false};
        std::thread registering([&done] {
          for (int i = 0; i < 4000; ++i)
            TaskLocals::registerPropagator([] { return TaskLocals::Snapshot(); },
                                           [](TaskLocals::Snapshot) { return TaskLocals::Snapshot(); });
          done = true;
        });
        int ran = 0;
        try {
          while (!done) {
            spawn([](int* ran) -> Task<> {
              ++*ran;
              co_return;
            }, &ran);
            clock().runUntilIdle();
          }
        } catch (const std::exception& error) {
          std::fprintf(stderr, "failed: %s\n", error.what());
          std::_Exit(1);
        }
        registering.join();
        std::fprintf(stderr, "ran %s\n", ran > 0 ? "tasks" : "nothing");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "ran tasks");
}

} // namespace
