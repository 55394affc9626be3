#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/WorkerPool.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Worker, JobRunsOnItsOwnTurnAfterTheCallerAndResultsArriveInOrder)
{
  std::vector<std::string> order;
  auto handle = spawn([](std::vector<std::string>* order) -> Task<> {
    auto first = runOnWorker([order] {
      order->push_back("job 1");
      return 1;
    });
    auto second = runOnWorker([order] {
      order->push_back("job 2");
      return 2;
    });
    order->push_back("caller continues");
    order->push_back("result " + std::to_string(co_await first));
    order->push_back("result " + std::to_string(co_await second));
  }, &order);
  clock().runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"caller continues", "job 1", "job 2", "result 1", "result 2"}));
  EXPECT_FALSE(MainThread::workerFlag());
}

TEST(Worker, MainThreadCallsFailInsideAJob)
{
  auto handle = spawn([]() -> Task<std::string> {
    try {
      co_await runOnWorker([] { DispatchQueue::main().async([] {}); });
      co_return "no failure";
    } catch (const FatalErrorRaised& error) {
      co_return error.message;
    }
  });
  clock().runUntilIdle();
  EXPECT_NE(handle.result().find("worker"), std::string::npos) << handle.result();
  EXPECT_EQ(clock().pendingCount(), 0u);
}

TEST(Worker, ExceptionOfAJobReachesTheAwaiter)
{
  auto handle = spawn([]() -> Task<int> { co_return co_await runOnWorker([]() -> int { throw std::runtime_error("bad file"); }); });
  clock().runUntilIdle();
  EXPECT_THROW(handle.result(), std::runtime_error);
}

TEST(Worker, WorkPostedFromAJobRunsInOrderAfterIt)
{
  std::vector<int> order;
  auto handle = spawn([](std::vector<int>* order) -> Task<> {
    co_await runOnWorker([order] {
      for (int i = 1; i <= 3; ++i)
        MainScheduler::postFromAnyThread([order, i] { order->push_back(i); });
    });
    order->push_back(4);
  }, &order);
  clock().runUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(WorkerPool, RunsJobsOffTheMainThread)
{
  const auto mainId = std::this_thread::get_id();
  std::vector<std::future<std::thread::id>> done;
  for (int i = 0; i < 3; ++i) {
    auto promise = std::make_shared<std::promise<std::thread::id>>();
    done.push_back(promise->get_future());
    WorkerPool::shared().submit([promise] { promise->set_value(std::this_thread::get_id()); });
  }
  for (auto& result : done)
    EXPECT_NE(result.get(), mainId);
}

} // namespace
