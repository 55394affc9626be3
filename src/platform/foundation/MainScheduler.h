#pragma once

#include "platform/foundation/Cancellable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The one queue of main-thread work: items ordered by due time, then by the order
// they were scheduled. DispatchQueue.main, Timer, perform-after-delay, task
// resumption and the time operators of the streams all feed it.
class MainScheduler {
public:
  virtual ~MainScheduler();

  // The installed scheduler: the live one in the application, the virtual clock in
  // tests. Installs a live scheduler on first use when none was installed.
  static MainScheduler& main();
  static void install(std::unique_ptr<MainScheduler> scheduler);

  // Time is kept in whole nanoseconds, so that delays add up exactly: ten steps of
  // 0.1 s make one second. Seconds are rounded to the nearest tick.
  using Ticks = std::int64_t;
  static constexpr Ticks ticksPerSecond = 1'000'000'000;
  static Ticks ticks(double seconds);
  static double seconds(Ticks ticks) { return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond); }

  // Monotonic; the one clock for uptime comparisons.
  virtual Ticks nowTicks() const = 0;
  double now() const { return seconds(nowTicks()); }

  // Runs work `after` seconds from now, always on a later turn (never inside this call).
  Cancellable schedule(double after, std::function<void()> work);
  Cancellable post(std::function<void()> work) { return schedule(0, std::move(work)); }
  // Runs work at a time of this clock, or on the next turn when that has passed.
  Cancellable scheduleAt(Ticks due, std::function<void()> work);

  // What the live scheduler does with an exception that escapes a work item (it never
  // unwinds through the event loop): by default a line on standard error; the logging
  // layer installs its error log.
  static void setUncaughtErrorHandler(std::function<void(const std::string& what)> handler);
  static void reportUncaughtError(const std::string& what);

  // Thread-safe: appends to the queue and wakes the main thread.
  static void postFromAnyThread(std::function<void()> work);

  // Observers run after every item and after every dispatched input event, until
  // the returned handle is cancelled.
  Cancellable addTurnEndObserver(std::function<void()> work);
  void endTurn();

  std::size_t pendingCount() const;

  // Drops every pending item, and every started task that waits, without running
  // them: what is still queued when the application's run ends never runs, and it
  // goes while the objects it holds (views among them) can still be taken down.
  void discardPending();

protected:
  MainScheduler();

  // Runs the earliest item if it is due at or before `time`; false when none is.
  bool runOneDueBy(Ticks time);
  // Due time of the earliest pending item, or a negative value when the queue is empty.
  Ticks nextDueTime() const;
  // Cancels every pending item without running it.
  void clearQueue();
  // Moves work posted from other threads into the queue.
  void drainForeignPosts();
  // Called when the earliest due time may have changed (the live one re-arms its timer).
  virtual void queueChanged() {}
  // Called from any thread after postFromAnyThread appended work.
  virtual void wakeFromAnyThread() {}

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The test clock. Virtual time starts at 0 and moves only through advance, runNext
// and runUntilIdle; each item ends a turn, and so does each of those calls before it
// returns.
class VirtualScheduler : public MainScheduler {
public:
  VirtualScheduler() = default;

  static VirtualScheduler& current();

  Ticks nowTicks() const override { return now_; }

  // Runs every item due up to now + by, in order, then sets the clock to now + by.
  void advance(double by);
  // Jumps to each next due time until the queue is empty; fails after maxSteps items.
  void runUntilIdle(int maxSteps = 10000);
  // Runs the next item, moving the clock to its due time; false when none is left.
  bool runNext();

  // Moves the clock without running anything, as one long item does on the live loop,
  // so that due work runs late.
  void stall(double by);

  // Back to time 0 with an empty queue (between tests); started tasks that have not
  // finished are destroyed where they wait, never resumed.
  void reset();

private:
  Ticks now_ = 0;
};

// The application's scheduler, driven by the Qt event loop.
std::unique_ptr<MainScheduler> makeLiveScheduler();
