#include "platform/foundation/TaskHandle.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/detail/TaskContext.h"

#include <QDebug>

namespace taskdetail {

HandleStateBase::HandleStateBase() : context_(Context::make()) { assertMainThread("spawn"); }

HandleStateBase::~HandleStateBase()
{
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

void HandleStateBase::start(std::coroutine_handle<> body) { postStep(context_, body); }

void HandleStateBase::finish()
{
  finished_ = true;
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

} // namespace taskdetail
