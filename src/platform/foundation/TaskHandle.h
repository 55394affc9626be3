#pragma once

#include "platform/foundation/Task.h"

#include <vector>

namespace taskdetail {

struct Context;

// Destroys the frames of every started task that has not finished, with the frames of
// the coroutines they await, and never resumes them: the queue that would have resumed
// them is gone (the end of a test, or of a simulated process). Main thread only.
void destroySuspendedTasks();

// What a handle shares with its running task: the task's context (cancellation flag,
// task locals), its outcome and the coroutines waiting for it.
class HandleStateBase {
public:
  HandleStateBase();
  ~HandleStateBase();
  HandleStateBase(const HandleStateBase&) = delete;
  HandleStateBase& operator=(const HandleStateBase&) = delete;

  void cancel();
  bool isCancelled() const;
  bool isFinished() const { return finished_; }

  // Posts the runner's first step to the main queue, inside the task's context.
  void start(std::coroutine_handle<> runner);
  // The first step runs: from now on the runner's frame lives until the task finishes.
  void running() { runner_ = std::exchange(pendingRunner_, {}); }
  void fail(std::exception_ptr error) { error_ = std::move(error); }
  // Resumes every waiter, each on its own turn, in the order it began waiting.
  void finish();

  void wait(std::coroutine_handle<> awaiting);
  void rethrowIfFailed();
  void requireFinished() const;

private:
  std::shared_ptr<Context> context_;
  std::vector<TaskContinuation> waiters_;
  std::exception_ptr error_;
  bool errorSeen_ = false;
  bool finished_ = false;
  std::coroutine_handle<> pendingRunner_;
  std::coroutine_handle<> runner_;
  // Every state of this thread, for destroySuspendedTasks.
  HandleStateBase* previous_ = nullptr;
  HandleStateBase* next_ = nullptr;

  friend void destroySuspendedTasks();
};

template <class T>
class HandleState : public HandleStateBase {
public:
  std::optional<T> value;
  T result()
  {
    rethrowIfFailed();
    return *value;
  }
};

template <>
class HandleState<void> : public HandleStateBase {
public:
  void result() { rethrowIfFailed(); }
};

template <class T>
class HandleValue {
public:
  explicit HandleValue(std::shared_ptr<HandleState<T>> state) : state_(std::move(state)) {}
  bool await_ready() const { return state_->isFinished(); }
  void await_suspend(std::coroutine_handle<> awaiting) const { state_->wait(awaiting); }
  T await_resume() const { return state_->result(); }

private:
  std::shared_ptr<HandleState<T>> state_;
};

// The frame of a spawned task owns itself: it ends when the body ends.
struct Detached {
  struct promise_type {
    Detached get_return_object() const noexcept { return {}; }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
  };
};

struct FirstStep {
  HandleStateBase& state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> runner) const { state.start(runner); }
  void await_resume() const noexcept { state.running(); }
};

// The callable and its arguments live in this frame, so a capturing coroutine lambda
// stays valid for the whole life of the coroutine it starts.
template <class T, class F, class... Args>
Detached runSpawned(std::shared_ptr<HandleState<T>> state, F callable, Args... args)
{
  FirstStep firstStep{*state};
  co_await firstStep;
  try {
    if constexpr (std::is_void_v<T>)
      co_await std::invoke(callable, args...);
    else
      state->value.emplace(co_await std::invoke(callable, args...));
  } catch (...) {
    state->fail(std::current_exception());
  }
  state->finish();
}

} // namespace taskdetail

// A started task. Copies refer to the same task; dropping every copy does not cancel
// it. Any number of coroutines may await its value.
template <class T = void>
class TaskHandle {
public:
  explicit TaskHandle(std::shared_ptr<taskdetail::HandleState<T>> state) : state_(std::move(state)) {}

  // Sets the task's cancellation flag and wakes its sleeps; the task itself decides
  // when to stop. A task awaiting another handle does not pass the cancellation on.
  void cancel() const { state_->cancel(); }
  bool isCancelled() const { return state_->isCancelled(); }
  bool isFinished() const { return state_->isFinished(); }

  // co_await handle.value(): the task's value, or its exception rethrown.
  taskdetail::HandleValue<T> value() const { return taskdetail::HandleValue<T>(state_); }

  // For code that cannot await (tests): the outcome of a finished task.
  T result() const
  {
    state_->requireFinished();
    return state_->result();
  }

private:
  std::shared_ptr<taskdetail::HandleState<T>> state_;
};

// Task { ... }: runs `callable(args...)`, a coroutine returning Task<T>, from a later
// turn of the main queue. Pass what the task keeps alive as arguments (shared_ptr).
template <class F, class... Args>
auto spawn(F callable, Args... args) -> TaskHandle<typename std::invoke_result_t<F&, Args&...>::value_type>
{
  using T = typename std::invoke_result_t<F&, Args&...>::value_type;
  auto state = std::make_shared<taskdetail::HandleState<T>>();
  taskdetail::runSpawned<T>(state, std::move(callable), std::move(args)...);
  return TaskHandle<T>(std::move(state));
}
