#pragma once

#include <memory>

// Handle of a scheduled piece of work. Cancelling a pending item removes it from the
// queue; cancelling one that runs or has run does nothing. Copies share the item.
class Cancellable {
public:
  Cancellable() = default;

  void cancel();
  bool isCancelled() const;
  // True while the item waits in the queue (not yet run, not cancelled).
  bool isPending() const;

  struct State;
  explicit Cancellable(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
  std::shared_ptr<State> state_;
};
