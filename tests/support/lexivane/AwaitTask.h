#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/TaskHandle.h"

#include <memory>

// Runs an asynchronous call to its end on the virtual clock and hands back its value,
// or rethrows its error.
template <class T>
T awaitTask(Task<T> task)
{
  auto handle = spawn(
      [](std::shared_ptr<Task<T>> running) -> Task<T> {
        if constexpr (std::is_void_v<T>)
          co_await std::move(*running);
        else
          co_return co_await std::move(*running);
      },
      std::make_shared<Task<T>>(std::move(task)));
  VirtualScheduler::current().runUntilIdle();
  return handle.result();
}
