#pragma once

#include <coroutine>

// co_await resumeOnMainThread(): a coroutine called on another thread goes on from a
// later main-queue turn; on the main thread it goes on at once.
struct MainThreadHop {
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> coroutine) const;
  void await_resume() const noexcept {}
};

inline MainThreadHop resumeOnMainThread() { return {}; }
