#pragma once

#include "platform/foundation/Cancellable.h"

#include <cstdint>
#include <functional>
#include <memory>

// A timer on the main scheduler. A scheduled timer keeps itself, and with its block
// whatever the block captures, alive until it is invalidated (a one-shot timer: until
// it has fired). Repeating timers should therefore capture their owner weakly.
class Timer : public std::enable_shared_from_this<Timer> {
public:
  // A placeholder: valid until invalidated, never fires.
  Timer() = default;

  static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, std::function<void(Timer&)> block);

  // Stops the timer and releases its block; allowed from inside the block, and any
  // number of times.
  void invalidate();
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }

private:
  void armNextSlot();
  void fire();

  double interval_ = 0;
  bool repeats_ = false;
  bool valid_ = true;
  // Scheduler ticks, so that slots add up exactly.
  std::int64_t start_ = 0;
  std::int64_t step_ = 0;
  std::int64_t slot_ = 0;
  std::function<void(Timer&)> block_;
  Cancellable pending_;
};
