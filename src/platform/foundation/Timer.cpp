#include "platform/foundation/Timer.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {
// Below this a repeating timer would starve the queue.
constexpr double minimumInterval = 0.0001;
} // namespace

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, std::function<void(Timer&)> block)
{
  assertMainThread("Timer::scheduledTimer");
  auto timer = std::make_shared<Timer>();
  timer->interval_ = std::max(interval, 0.0);
  timer->repeats_ = repeats;
  timer->block_ = std::move(block);
  timer->start_ = MainScheduler::main().now();
  timer->armNextSlot();
  return timer;
}

void Timer::invalidate()
{
  // Cancelling the pending item may drop the last reference to this timer.
  auto keepAlive = weak_from_this().lock();
  valid_ = false;
  pending_.cancel();
  block_ = nullptr;
}

// Slots are counted from the schedule time, so the cadence does not drift; after a
// stall the next slot is the first one still ahead, never a burst of missed ones.
void Timer::armNextSlot()
{
  auto& scheduler = MainScheduler::main();
  const double now = scheduler.now();
  const double step = repeats_ ? std::max(interval_, minimumInterval) : interval_;
  ++slot_;
  if (repeats_ && start_ + static_cast<double>(slot_) * step <= now)
    slot_ = static_cast<std::int64_t>(std::floor((now - start_) / step)) + 1;
  const double due = start_ + static_cast<double>(slot_) * step;
  pending_ = scheduler.schedule(due - now, [self = shared_from_this()] { self->fire(); });
}

void Timer::fire()
{
  if (!valid_)
    return;
  // The block may invalidate the timer, which clears block_ while the block runs.
  auto block = std::move(block_);
  block(*this);
  if (!valid_)
    return;
  if (!repeats_) {
    valid_ = false;
    return;
  }
  block_ = std::move(block);
  armNextSlot();
}
