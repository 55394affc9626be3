#pragma once

#include <mutex>
#include <utility>

// A value that is only reached under its lock, for stores shared by any thread.
template <class T>
class LockIsolated {
public:
  explicit LockIsolated(T value = T()) : value_(std::move(value)) {}

  LockIsolated(const LockIsolated&) = delete;
  LockIsolated& operator=(const LockIsolated&) = delete;

  // Runs `operation(T&)` under the lock and returns its result.
  template <class F>
  decltype(auto) withValue(F&& operation)
  {
    std::lock_guard lock(mutex_);
    return std::forward<F>(operation)(value_);
  }

  T value() const
  {
    std::lock_guard lock(mutex_);
    return value_;
  }

  void setValue(T value)
  {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

private:
  mutable std::mutex mutex_;
  T value_;
};
