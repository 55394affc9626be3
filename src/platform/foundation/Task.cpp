#include "platform/foundation/Task.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThreadHop.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/detail/TaskContext.h"

#include <QDebug>

#include <mutex>
#include <string>
#include <utility>

namespace {

struct Propagator {
  std::function<TaskLocals::Snapshot()> capture;
  std::function<TaskLocals::Snapshot(TaskLocals::Snapshot)> install;
};
using Propagators = std::vector<Propagator>;

// Registration may happen on any thread while tasks start and step on others: the
// list is replaced, never changed in place, and readers hold the one they took.
std::mutex propagatorsMutex;
std::shared_ptr<const Propagators>& registeredPropagators()
{
  static auto registered = std::make_shared<const Propagators>();
  return registered;
}

std::shared_ptr<const Propagators> propagators()
{
  std::lock_guard lock(propagatorsMutex);
  return registeredPropagators();
}

const Propagators& listOf(const std::shared_ptr<const void>& held) { return *static_cast<const Propagators*>(held.get()); }

thread_local std::shared_ptr<taskdetail::Context> runningContext;
thread_local bool tearingDown = false;

std::string describe(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "a non-standard exception";
  }
}

} // namespace

struct TaskContinuation::State {
  std::coroutine_handle<> coroutine;
  std::shared_ptr<taskdetail::Context> context;
  // The task locals current where the coroutine suspended: the task's, or a scope
  // opened inside it around the awaited call.
  std::vector<TaskLocals::Snapshot> locals;
  std::atomic<bool> resumed{false};
  std::function<void()> cancelHandler;
};

const char* CancellationError::what() const noexcept { return "CancellationError"; }

void TaskLocals::registerPropagator(std::function<Snapshot()> capture, std::function<Snapshot(Snapshot)> install)
{
  std::lock_guard lock(propagatorsMutex);
  auto& registered = registeredPropagators();
  auto next = std::make_shared<Propagators>(*registered);
  next->push_back(Propagator{std::move(capture), std::move(install)});
  registered = std::move(next);
}

std::vector<TaskLocals::Snapshot> TaskLocals::captureAll()
{
  const auto all = propagators();
  std::vector<Snapshot> values;
  values.reserve(all->size());
  for (const auto& propagator : *all)
    values.push_back(propagator.capture());
  return values;
}

void TaskLocals::installAll(const std::vector<Snapshot>& values)
{
  const auto all = propagators();
  for (std::size_t i = 0; i < values.size() && i < all->size(); ++i)
    (*all)[i].install(values[i]);
}

namespace taskdetail {

std::shared_ptr<Context> Context::make()
{
  auto context = std::make_shared<Context>();
  context->locals = TaskLocals::captureAll();
  return context;
}

const std::shared_ptr<Context>& Context::current() { return runningContext; }

void Context::cancel()
{
  if (cancelled.exchange(true))
    return;
  auto waiters = std::move(cancelWaiters);
  for (const auto& weak : waiters) {
    auto waiter = weak.lock();
    if (!waiter || waiter->resumed.load() || !waiter->cancelHandler)
      continue;
    auto handler = std::move(waiter->cancelHandler);
    handler();
  }
}

void Context::abandon()
{
  abandoned.store(true);
  // A cancel handler usually holds its own wait; with the frames gone nothing breaks
  // that cycle by resuming.
  auto waiters = std::move(cancelWaiters);
  for (const auto& weak : waiters)
    if (auto waiter = weak.lock())
      waiter->cancelHandler = nullptr;
}

TearDown::TearDown() : previous_(std::exchange(tearingDown, true)) {}

TearDown::~TearDown() { tearingDown = previous_; }

bool isTearingDown() { return tearingDown; }

Step::Step(std::shared_ptr<Context> context, const std::vector<TaskLocals::Snapshot>& locals)
    : previous_(std::exchange(runningContext, std::move(context))), propagators_(propagators())
{
  const auto& all = listOf(propagators_);
  for (std::size_t i = 0; i < locals.size() && i < all.size(); ++i)
    replaced_.push_back(all[i].install(locals[i]));
}

Step::~Step()
{
  const auto& all = listOf(propagators_);
  for (std::size_t i = replaced_.size(); i-- > 0;)
    all[i].install(std::move(replaced_[i]));
  runningContext = std::move(previous_);
}

void postStep(std::shared_ptr<Context> context, std::coroutine_handle<> coroutine)
{
  // The spawned frame belongs to its first step until that runs: a queue cleared
  // before then (at the end of a test, or of the application) destroys the frame with
  // the callable and arguments it holds instead of leaving it suspended for ever.
  struct Pending {
    std::coroutine_handle<> frame;
    ~Pending()
    {
      if (frame)
        frame.destroy();
    }
  };
  auto pending = std::make_shared<Pending>();
  pending->frame = coroutine;
  MainScheduler::main().post([context = std::move(context), pending] {
    Step step(context, context->locals);
    std::exchange(pending->frame, {}).resume();
  });
}

bool currentTaskIsCancelled() { return runningContext && runningContext->cancelled.load(); }

void PromiseBase::setContinuation(std::coroutine_handle<> awaiting)
{
  continuation_ = awaiting;
  awaiterLocals_ = TaskLocals::captureAll();
}

std::coroutine_handle<> PromiseBase::completed(std::coroutine_handle<> self) noexcept
{
  if (continuation_) {
    // The awaiter goes on with the task locals it had when it began to wait, not
    // with a scope the callee opened; the step running now restores its own at its end.
    TaskLocals::installAll(awaiterLocals_);
    return continuation_;
  }
  if (orphaned_) {
    if (error_)
      qDebug("Task: exception nobody awaited: %s", describe(error_).c_str());
    self.destroy();
  }
  return std::noop_coroutine();
}

bool Sleep::await_ready() const { return currentTaskIsCancelled(); }

void Sleep::await_suspend(std::coroutine_handle<> coroutine) const
{
  TaskContinuation continuation(coroutine);
  auto wake = MainScheduler::main().schedule(seconds_, [continuation] { continuation.resume(); });
  continuation.onCancel([continuation, wake]() mutable {
    wake.cancel();
    continuation.resume();
  });
}

void Sleep::await_resume() const
{
  if (currentTaskIsCancelled())
    throw CancellationError();
}

} // namespace taskdetail

TaskContinuation::TaskContinuation(std::coroutine_handle<> coroutine) : state_(std::make_shared<State>())
{
  state_->coroutine = coroutine;
  // Inside a task the wait shares its cancellation; inside or outside, it resumes with
  // the task locals of the moment it suspended.
  state_->context = runningContext ? runningContext : std::make_shared<taskdetail::Context>();
  state_->locals = TaskLocals::captureAll();
}

namespace {
void continueWait(const std::shared_ptr<TaskContinuation::State>& state)
{
  state->cancelHandler = nullptr; // it usually holds this wait: break the cycle
  if (state->context->abandoned.load())
    return;
  taskdetail::Step step(state->context, state->locals);
  state->coroutine.resume();
}
} // namespace

void TaskContinuation::resume() const
{
  if (!state_->resumed.exchange(true))
    MainScheduler::main().post([state = state_] { continueWait(state); });
}

void TaskContinuation::resumeFromAnyThread() const
{
  if (!state_->resumed.exchange(true))
    MainScheduler::postFromAnyThread([state = state_] { continueWait(state); });
}

void TaskContinuation::onCancel(std::function<void()> handler) const
{
  assertMainThread("TaskContinuation::onCancel");
  if (state_->context->cancelled.load()) {
    handler();
    return;
  }
  state_->cancelHandler = std::move(handler);
  auto& waiters = state_->context->cancelWaiters;
  std::erase_if(waiters, [](const auto& weak) { return weak.expired(); });
  waiters.push_back(state_);
}

bool TaskContinuation::isCancelled() const { return state_->context->cancelled.load(); }

bool MainThreadHop::await_ready() const { return MainThread::isMainThread(); }

void MainThreadHop::await_suspend(std::coroutine_handle<> coroutine) const
{
  TaskContinuation(coroutine).resumeFromAnyThread();
}
