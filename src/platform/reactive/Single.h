#pragma once

#include "platform/foundation/Task.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/SinkBase.h"

#include <functional>
#include <optional>

// Receives the outcome of one spawned task; once disposed it cancels the task and
// drops whatever the task produces.
template <class E>
class TaskSink final : public SinkBase {
public:
  explicit TaskSink(std::shared_ptr<Observer<E>> downstream) : downstream_(std::move(downstream)) {}

  void setTask(TaskHandle<> task) { task_.emplace(std::move(task)); }

  void succeed(const E& value)
  {
    if (isDisposed())
      return;
    downstream_->onNext(value);
    if (isDisposed())
      return;
    dispose();
    downstream_->onCompleted();
  }

  void fail(std::exception_ptr error)
  {
    if (isDisposed())
      return;
    dispose();
    downstream_->onError(error);
  }

private:
  void cancelPending() override
  {
    if (task_)
      task_->cancel();
  }

  const std::shared_ptr<Observer<E>> downstream_;
  std::optional<TaskHandle<>> task_;
};

// The callable is type-erased before it reaches the coroutine frame, whose type must
// not depend on a local lambda's type.
template <class T>
class TaskProducer final : public Producer<ElementOf<T>> {
public:
  using E = ElementOf<T>;
  using MakeTask = std::function<Task<T>()>;

  explicit TaskProducer(MakeTask makeTask) : makeTask_(std::move(makeTask)) {}

  Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) override
  {
    auto sink = std::make_shared<TaskSink<E>>(observer);
    sink->setTask(spawn(&TaskProducer::run, sink, makeTask_));
    return Disposable(sink);
  }

private:
  // The spawned task owns the sink until it ends.
  static Task<> run(std::shared_ptr<TaskSink<E>> sink, MakeTask makeTask)
  {
    std::exception_ptr error;
    try {
      if constexpr (std::is_void_v<T>) {
        co_await makeTask();
        sink->succeed(Unit{});
      } else {
        sink->succeed(co_await makeTask());
      }
    } catch (...) {
      error = std::current_exception();
    }
    if (error)
      sink->fail(error);
  }

  const MakeTask makeTask_;
};

// One value then completion, or one error: the outcome of an asynchronous call.
template <class T>
class Single : public Observable<T> {
public:
  using Observable<T>::Observable;

  // Each subscription spawns `makeTask()` (a coroutine returning Task<T>); disposing
  // the subscription cancels that task and drops its result.
  template <class F>
  static Single fromTask(F makeTask)
  {
    return Single(std::make_shared<TaskProducer<T>>(std::move(makeTask)));
  }
};
