#pragma once

#include <functional>
#include <memory>

// The few threads that run blocking jobs (file copies, parsing, image decoding) off
// the main thread. Jobs never touch main-thread objects; they post their results back.
class WorkerPool {
public:
  static WorkerPool& shared();

  // Thread-safe. Jobs start in the order they were submitted.
  void submit(std::function<void()> job);

  ~WorkerPool();

private:
  WorkerPool();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
