#pragma once

#include <functional>
#include <memory>

// A block handed to a dispatch queue that can be cancelled before it runs. Copies
// share the block, as references to the same item.
class DispatchWorkItem {
public:
  explicit DispatchWorkItem(std::function<void()> work);

  // Runs the block unless the item was cancelled.
  void perform() const;
  // A cancelled item never runs; its block and captures are released at once.
  void cancel() const;
  bool isCancelled() const;

private:
  struct State;
  std::shared_ptr<State> state_;
};
