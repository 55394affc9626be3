#include "platform/foundation/TaskHandle.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/detail/TaskContext.h"

#include <QDebug>

namespace taskdetail {

namespace {
HandleStateBase* firstState = nullptr;
} // namespace

HandleStateBase::HandleStateBase() : context_(Context::make())
{
  assertMainThread("spawn");
  next_ = firstState;
  if (next_)
    next_->previous_ = this;
  firstState = this;
}

HandleStateBase::~HandleStateBase()
{
  (previous_ ? previous_->next_ : firstState) = next_;
  if (next_)
    next_->previous_ = previous_;
  if (!error_ || errorSeen_)
    return;
  try {
    std::rethrow_exception(error_);
  } catch (const std::exception& error) {
    qDebug("Task: exception nobody awaited: %s", error.what());
  } catch (...) {
    qDebug("Task: exception nobody awaited");
  }
}

void HandleStateBase::cancel()
{
  assertMainThread("TaskHandle::cancel");
  context_->cancel();
}

bool HandleStateBase::isCancelled() const { return context_->cancelled.load(); }

void HandleStateBase::start(std::coroutine_handle<> runner)
{
  pendingRunner_ = runner;
  postStep(context_, runner);
}

void HandleStateBase::finish()
{
  finished_ = true;
  runner_ = {};
  auto waiters = std::move(waiters_);
  for (const auto& waiter : waiters)
    waiter.resume();
}

void HandleStateBase::wait(std::coroutine_handle<> awaiting) { waiters_.emplace_back(awaiting); }

void HandleStateBase::rethrowIfFailed()
{
  if (!error_)
    return;
  errorSeen_ = true;
  std::rethrow_exception(error_);
}

void HandleStateBase::requireFinished() const
{
  if (!finished_)
    fatalError("TaskHandle::result() before the task finished");
}

void destroySuspendedTasks()
{
  assertMainThread("destroySuspendedTasks");
  // Collected first: destroying a frame can release states (and spawn new tasks).
  std::vector<std::pair<std::shared_ptr<Context>, std::coroutine_handle<>>> suspended;
  for (auto* state = firstState; state; state = state->next_)
    if (state->runner_)
      suspended.emplace_back(state->context_, std::exchange(state->runner_, {}));
  for (auto& [context, runner] : suspended)
    context->abandon();
  const TearDown tearDown;
  for (auto& [context, runner] : suspended)
    runner.destroy();
}

} // namespace taskdetail
