#include "platform/foundation/WorkerPool.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/TestHooks.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct WorkerPool::Impl {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  std::vector<std::thread> threads;
  bool stopping = false;

  void serve()
  {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping)
          return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job();
    }
  }
};

WorkerPool::WorkerPool() : impl_(std::make_unique<Impl>()) {}

WorkerPool::~WorkerPool()
{
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  for (auto& thread : impl_->threads)
    thread.join();
}

WorkerPool& WorkerPool::shared()
{
  static WorkerPool pool;
  return pool;
}

void WorkerPool::submit(std::function<void()> job)
{
  std::lock_guard lock(impl_->mutex);
  impl_->jobs.push_back(std::move(job));
  const std::size_t wanted = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
  if (impl_->threads.size() < wanted)
    impl_->threads.emplace_back([impl = impl_.get()] { impl->serve(); });
  impl_->wake.notify_one();
}

namespace taskdetail {

// Under test a job runs inline as a main-queue item of its own, so the caller always
// continues first and the result lands behind the job in the virtual queue.
void runWorkerJob(std::function<void()> job, TaskContinuation continuation)
{
  if (runContext() != RunContext::test) {
    WorkerPool::shared().submit([job = std::move(job), continuation] {
      job();
      continuation.resumeFromAnyThread();
    });
    return;
  }
  MainScheduler::main().post([job = std::move(job), continuation] {
    struct WorkerFlag {
      WorkerFlag() { MainThread::setWorkerFlag(true); }
      ~WorkerFlag() { MainThread::setWorkerFlag(false); }
    };
    {
      WorkerFlag flag;
      job();
    }
    // Behind whatever the job posted, as on a real worker.
    continuation.resumeFromAnyThread();
  });
}

} // namespace taskdetail
