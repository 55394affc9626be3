#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQTaskCancellationToken.h"
#include "platform/lexivane/base/LexivaneError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The plumbing of the framework's callback-style members: the work runs as a task and
// its outcome is handed on once, on a later turn of the main queue. The token returned
// cancels the task; the cancelled outcome is then handed on instead, unless the real one
// already was.
template <class T>
struct TaskCallbackOutcome {
  std::optional<T> value;             // on success
  std::optional<LexivaneError> error; // on failure
  bool cancelled = false;
};

// The HTTP-like code a callback reports for an error.
inline std::int32_t taskStatusCode(const LexivaneError& error)
{
  switch (error.kind()) {
  case LexivaneError::Kind::taskFailed:
    return error.code();
  case LexivaneError::Kind::notSignedIn:
    return 401;
  case LexivaneError::Kind::notFound:
    return 404;
  case LexivaneError::Kind::invalidArgument:
    return 400;
  case LexivaneError::Kind::storageFailure:
    break;
  }
  return 500;
}

namespace taskcallback {

template <class T>
struct State {
  std::function<void(TaskCallbackOutcome<T>)> deliver;
  std::optional<TaskHandle<>> handle;
  bool done = false;

  void hand(TaskCallbackOutcome<T> outcome)
  {
    if (std::exchange(done, true) || !deliver)
      return;
    auto deliverOnce = std::exchange(deliver, nullptr);
    deliverOnce(std::move(outcome));
  }
};

template <class T>
Task<> run(std::function<Task<T>()> start, std::shared_ptr<State<T>> state)
{
  try {
    auto task = start();
    T value = co_await task;
    state->hand({std::move(value), std::nullopt, false});
  } catch (const LexivaneError& error) {
    state->hand({std::nullopt, error, false});
  } catch (const CancellationError&) {
    state->hand({std::nullopt, std::nullopt, true});
  } catch (const std::exception& error) {
    state->hand({std::nullopt, LexivaneError::storageFailure(error.what()), false});
  }
}

} // namespace taskcallback

template <class T>
std::shared_ptr<JQTaskCancellationToken> startTaskCallback(std::function<Task<T>()> start,
                                                           std::function<void(TaskCallbackOutcome<T>)> deliver)
{
  auto state = std::make_shared<taskcallback::State<T>>();
  state->deliver = std::move(deliver);
  state->handle = spawn(&taskcallback::run<T>, std::move(start), state);
  return std::make_shared<JQTaskCancellationToken>([weak = std::weak_ptr(state)] {
    const auto running = weak.lock();
    if (!running || running->done)
      return;
    running->handle->cancel();
    MainScheduler::main().post([running] { running->hand({std::nullopt, std::nullopt, true}); });
  });
}
