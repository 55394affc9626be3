#pragma once

#include <functional>

// Cancels one callback-style operation: its callback then runs with the cancelled
// outcome, if it has not run yet.
class JQTaskCancellationToken {
public:
  explicit JQTaskCancellationToken(std::function<void()> onCancel);

  // Idempotent.
  void cancel();
  bool isCancelled() const { return cancelled_; }

private:
  std::function<void()> onCancel_;
  bool cancelled_ = false;
};
