#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Asynchronous functions are coroutines returning Task<T>. Calling one runs it at once
// up to its first real suspension; `co_await` of a call continues inline when the
// callee finishes and rethrows its exception. Every resumption after an external wait
// (a sleep, a handle, a worker result, a framework callback) is a main-queue turn of
// its own, run inside the context of the task that waits: its cancellation flag and
// the task-local values registered below.
//
// A Task<T> object that goes away before its coroutine has finished leaves the
// coroutine running to its end; it is never cut off at a suspension.

struct CancellationError : std::exception {
  const char* what() const noexcept override;
};

// Values that follow a task across its suspensions, the way thread-local override
// scopes must follow the code that was started inside them. A layer that keeps such
// a thread-local value registers a propagator once, before it first sets the value:
// `capture` returns the calling thread's current value and runs when a task is
// spawned and whenever a coroutine suspends; `install` makes a captured value current
// and returns the one it replaced, which is installed again when the step ends.
//
// So a value follows the code, not only the task: the first step of a task sees the
// values of its spawn, a coroutine resumes with the values current where it suspended
// (a scope opened inside a task around an awaited call holds inside the call), and an
// awaiter goes on with the values it had when it began to wait. Registration is safe
// from any thread.
namespace TaskLocals {
using Snapshot = std::shared_ptr<void>;
void registerPropagator(std::function<Snapshot()> capture, std::function<Snapshot(Snapshot)> install);
// Every registered value as the calling thread sees it now, in registration order.
std::vector<Snapshot> captureAll();
// Makes captured values current on the calling thread.
void installAll(const std::vector<Snapshot>& values);
} // namespace TaskLocals

// A coroutine suspended on something outside the task machinery. Build awaiters on
// it: create it in await_suspend, hand it to whatever completes the wait, and call
// resume() then. Copies share the wait.
class TaskContinuation {
public:
  explicit TaskContinuation(std::coroutine_handle<> coroutine);

  // Resumes the coroutine on a later main-queue turn inside its task's context. Only
  // the first resume of a wait counts, so a completion racing a cancellation is safe.
  void resume() const;
  void resumeFromAnyThread() const;

  // Runs `handler` on the main thread once if the waiting task is cancelled before the
  // wait is resumed; at once when the task is already cancelled.
  void onCancel(std::function<void()> handler) const;
  bool isCancelled() const;

  struct State;

private:
  std::shared_ptr<State> state_;
};

namespace taskdetail {

class PromiseBase {
public:
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept
    {
      return self.promise().completed(self);
    }
    void await_resume() const noexcept {}
  };

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

  void setContinuation(std::coroutine_handle<> awaiting);
  void orphan() { orphaned_ = true; }
  std::coroutine_handle<> completed(std::coroutine_handle<> self) noexcept;
  void rethrowIfFailed() const
  {
    if (error_)
      std::rethrow_exception(error_);
  }

private:
  std::coroutine_handle<> continuation_;
  std::vector<TaskLocals::Snapshot> awaiterLocals_;
  std::exception_ptr error_;
  bool orphaned_ = false;
};

template <class T>
class Promise : public PromiseBase {
public:
  void return_value(T value) { value_.emplace(std::move(value)); }
  T take()
  {
    rethrowIfFailed();
    return std::move(*value_);
  }

private:
  std::optional<T> value_;
};

template <>
class Promise<void> : public PromiseBase {
public:
  void return_void() const noexcept {}
  void take() const { rethrowIfFailed(); }
};

// co_await Task<>::sleep(seconds)
class Sleep {
public:
  explicit Sleep(double seconds) : seconds_(seconds) {}
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> coroutine) const;
  void await_resume() const;

private:
  double seconds_;
};

void runWorkerJob(std::function<void()> job, TaskContinuation continuation);
bool isTearingDown();

} // namespace taskdetail

template <class T = void>
class [[nodiscard]] Task {
public:
  using value_type = T;
  struct promise_type : taskdetail::Promise<T> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };

  Task(Task&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
  Task& operator=(Task&& other) noexcept
  {
    if (this != &other) {
      release();
      coroutine_ = std::exchange(other.coroutine_, {});
    }
    return *this;
  }
  ~Task() { release(); }

  bool await_ready() const noexcept { return coroutine_.done(); }
  void await_suspend(std::coroutine_handle<> awaiting) { coroutine_.promise().setContinuation(awaiting); }
  T await_resume() { return coroutine_.promise().take(); }

  // The cancellation flag of the running task (false outside any spawned task).
  static bool isCancelled();
  // Throws CancellationError when the running task is cancelled.
  static void checkCancellation();
  // A main-scheduler delay; cancelling the task wakes it at once with CancellationError.
  static taskdetail::Sleep sleep(double seconds) { return taskdetail::Sleep(seconds); }

private:
  explicit Task(std::coroutine_handle<promise_type> coroutine) : coroutine_(coroutine) {}
  void release()
  {
    if (!coroutine_)
      return;
    if (coroutine_.done() || taskdetail::isTearingDown())
      coroutine_.destroy();
    else
      coroutine_.promise().orphan();
    coroutine_ = {};
  }

  std::coroutine_handle<promise_type> coroutine_;
};

namespace taskdetail {
bool currentTaskIsCancelled();
} // namespace taskdetail

template <class T>
bool Task<T>::isCancelled()
{
  return taskdetail::currentTaskIsCancelled();
}

template <class T>
void Task<T>::checkCancellation()
{
  if (taskdetail::currentTaskIsCancelled())
    throw CancellationError();
}

// Runs `fn` on a worker thread and resumes the awaiter on the main queue with its
// result or exception. Under test the job runs as a main-queue item of its own, with
// the worker flag set so that main-thread calls inside it fail.
template <class F>
auto runOnWorker(F fn) -> Task<std::invoke_result_t<F&>>
{
  using T = std::invoke_result_t<F&>;
  struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
  };
  struct Job {
    std::shared_ptr<F> fn;
    std::shared_ptr<Outcome> outcome;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> coroutine) const
    {
      taskdetail::runWorkerJob(
          [fn = fn, outcome = outcome] {
            try {
              if constexpr (std::is_void_v<T>)
                (*fn)();
              else
                outcome->value.emplace((*fn)());
            } catch (...) {
              outcome->error = std::current_exception();
            }
          },
          TaskContinuation(coroutine));
    }
    void await_resume() const noexcept {}
  };
  auto outcome = std::make_shared<Outcome>();
  // A named awaiter: g++ 12 destroys a braced temporary awaiter twice.
  Job job{std::make_shared<F>(std::move(fn)), outcome};
  co_await job;
  if (outcome->error)
    std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>)
    co_return std::move(*outcome->value);
}
