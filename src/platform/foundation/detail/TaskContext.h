#pragma once

#include "platform/foundation/Task.h"

#include <atomic>
#include <coroutine>
#include <memory>
#include <vector>

namespace taskdetail {

// What every step of one task shares: the cancellation flag and the task locals
// captured when the task began. The coroutines a task calls directly run inside it.
struct Context {
  std::atomic<bool> cancelled{false};
  // The task's frames are gone: a wait that completes later resumes nothing.
  std::atomic<bool> abandoned{false};
  // Captured when the task was spawned; installed around its first step.
  std::vector<TaskLocals::Snapshot> locals;
  std::vector<std::weak_ptr<TaskContinuation::State>> cancelWaiters;

  // A fresh context holding the calling thread's current task locals.
  static std::shared_ptr<Context> make();
  // The context of the step running on this thread; null outside tasks.
  static const std::shared_ptr<Context>& current();

  void cancel();
  void abandon();
};

// While one lives on this thread, a Task that goes away before its coroutine finished
// destroys that coroutine's frame instead of leaving it to run on.
class TearDown {
public:
  TearDown();
  ~TearDown();
  TearDown(const TearDown&) = delete;
  TearDown& operator=(const TearDown&) = delete;

private:
  bool previous_;
};

// Makes a context and the given task locals current for one step, and restores the
// previous ones when the step suspends or ends.
class Step {
public:
  Step(std::shared_ptr<Context> context, const std::vector<TaskLocals::Snapshot>& locals);
  ~Step();
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

private:
  std::shared_ptr<Context> previous_;
  std::shared_ptr<const void> propagators_;
  std::vector<TaskLocals::Snapshot> replaced_;
};

void postStep(std::shared_ptr<Context> context, std::coroutine_handle<> coroutine);

} // namespace taskdetail
