#include "platform/foundation/MainScheduler.h"

#include "platform/foundation/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>

namespace {

// Drives the queue from Qt's event loop: one precise single-shot timer armed for the
// earliest item. A batch runs the items that were due when it began, then returns to
// Qt so that input and painting interleave between turns.
class LiveScheduler final : public MainScheduler {
public:
  LiveScheduler() : start_(std::chrono::steady_clock::now())
  {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { runBatch(); });
  }

  Ticks nowTicks() const override
  {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
  }

protected:
  // Also during a batch: an item may run a nested event loop (a modal session, a menu,
  // a dialog), and the work queued meanwhile must run inside that loop. The timer is
  // restarted only for an item due before the one it waits for.
  void queueChanged() override
  {
    const Ticks due = nextDueTime();
    if (due >= 0 && (!timer_.isActive() || due < armedDue_))
      arm();
  }

  void wakeFromAnyThread() override
  {
    auto* app = QCoreApplication::instance();
    if (!app)
      return;
    QMetaObject::invokeMethod(app, [this] {
      drainForeignPosts();
      arm();
    }, Qt::QueuedConnection);
  }

private:
  void arm()
  {
    const Ticks due = nextDueTime();
    if (due < 0) {
      timer_.stop();
      return;
    }
    armedDue_ = due;
    const Ticks delay = due - nowTicks();
    constexpr Ticks perMillisecond = ticksPerSecond / 1000;
    // Rounded up, so that the batch never starts before the item is due; Qt's timer
    // takes an int of milliseconds.
    const Ticks ms = delay <= 0 ? 0 : std::min<Ticks>((delay + perMillisecond - 1) / perMillisecond, INT_MAX);
    timer_.start(static_cast<int>(ms));
  }

  // Re-entered when an item runs a nested event loop: the inner batch runs what fell
  // due meanwhile, and the outer one goes on with what is left once the item returns.
  void runBatch()
  {
    drainForeignPosts();
    const Ticks batchTime = nowTicks();
    for (;;) {
      bool ran = false;
      try {
        ran = runOneDueBy(batchTime);
      } catch (const std::exception& error) {
        reportUncaughtError(error.what());
        ran = true;
      } catch (...) {
        reportUncaughtError("an exception of unknown type");
        ran = true;
      }
      if (!ran)
        break;
      endTurn();
    }
    arm();
  }

  std::chrono::steady_clock::time_point start_;
  QTimer timer_;
  Ticks armedDue_ = 0;
};

} // namespace

std::unique_ptr<MainScheduler> makeLiveScheduler()
{
  MainThread::markCurrentThreadAsMain();
  return std::make_unique<LiveScheduler>();
}
