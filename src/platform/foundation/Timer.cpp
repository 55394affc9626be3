#include "platform/foundation/Timer.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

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
  timer->start_ = MainScheduler::main().nowTicks();
  const double step = repeats ? std::max(timer->interval_, minimumInterval) : timer->interval_;
  timer->step_ = MainScheduler::ticks(step);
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
  const auto now = scheduler.nowTicks();
  ++slot_;
  if (repeats_ && start_ + slot_ * step_ <= now)
    slot_ = (now - start_) / step_ + 1;
  pending_ = scheduler.scheduleAt(start_ + slot_ * step_, [self = shared_from_this()] { self->fire(); });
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
