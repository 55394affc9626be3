#include "platform/foundation/MainScheduler.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

struct Cancellable::State {
  enum class Status { pending, running, done, cancelled };
  std::function<void()> work;
  Status status = Status::pending;
};

void Cancellable::cancel()
{
  if (state_ && state_->status == State::Status::pending) {
    state_->status = State::Status::cancelled;
    state_->work = nullptr; // release captures at once
  }
}

bool Cancellable::isCancelled() const { return state_ && state_->status == State::Status::cancelled; }

bool Cancellable::isPending() const { return state_ && state_->status == State::Status::pending; }

namespace {

std::unique_ptr<MainScheduler>& installedScheduler()
{
  static std::unique_ptr<MainScheduler> scheduler;
  return scheduler;
}

std::mutex foreignMutex;
std::vector<std::function<void()>> foreignPosts;
// Lets the main thread skip the lock when nothing was posted from elsewhere.
std::atomic<bool> hasForeignPosts{false};

} // namespace

// The pending items, taken out in (due time, sequence) order; the sequence keeps
// items of one due time in the order they were scheduled.
//
// New items go into a binary heap (`recent`). A heap of a million items misses the
// cache at most of its twenty levels on every removal; so before an item is taken out
// of a heap that has grown large, the heap is sorted and merged into a sorted run
// (`settled`, latest first, so that the earliest is taken from the back). Sorting
// and merging are sequential, the heap must hold an eighth of the run before a merge,
// and taking from the run costs nothing. A queue of everyday size stays in the heap.
// Cancelled items are dropped when they are met, and at each merge.
struct MainScheduler::Impl {
  struct Item {
    Ticks due;
    std::uint64_t sequence;
    std::shared_ptr<Cancellable::State> state;

    bool pending() const { return state->status == Cancellable::State::Status::pending; }
  };
  // "a is due after b": the heap's order (earliest on top) and the run's order.
  struct Later {
    bool operator()(const Item& a, const Item& b) const
    {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  static constexpr std::size_t smallestRun = 1024;

  std::vector<Item> recent;
  std::vector<Item> settled;
  std::uint64_t nextSequence = 0;
  std::vector<std::shared_ptr<Cancellable::State>> turnEndObservers;

  void push(Ticks due, std::shared_ptr<Cancellable::State> state)
  {
    recent.push_back(Item{due, nextSequence++, std::move(state)});
    std::push_heap(recent.begin(), recent.end(), Later());
  }

  void settle()
  {
    std::erase_if(recent, [](const Item& item) { return !item.pending(); });
    std::erase_if(settled, [](const Item& item) { return !item.pending(); });
    std::sort(recent.begin(), recent.end(), Later());
    if (settled.empty()) {
      settled.swap(recent);
      return;
    }
    std::vector<Item> merged;
    merged.reserve(settled.size() + recent.size());
    std::merge(std::make_move_iterator(settled.begin()), std::make_move_iterator(settled.end()),
               std::make_move_iterator(recent.begin()), std::make_move_iterator(recent.end()),
               std::back_inserter(merged), Later());
    settled = std::move(merged);
    recent.clear();
  }

  // The earliest item, whether pending or not; null when the queue is empty.
  Item* earliest()
  {
    Item* best = recent.empty() ? nullptr : &recent.front();
    if (!settled.empty() && (!best || Later()(*best, settled.back())))
      best = &settled.back();
    return best;
  }

  std::shared_ptr<Cancellable::State> take(Item* item)
  {
    auto state = std::move(item->state);
    if (!settled.empty() && item == &settled.back()) {
      settled.pop_back();
    } else {
      std::pop_heap(recent.begin(), recent.end(), Later());
      recent.pop_back();
    }
    return state;
  }

  // The earliest pending item, or null; drops cancelled items on the way.
  Item* front()
  {
    // A merge moves the whole run, so it waits until the heap holds an eighth of it.
    if (recent.size() > smallestRun && recent.size() * 8 > settled.size())
      settle();
    Item* item = earliest();
    while (item && !item->pending()) {
      take(item);
      item = earliest();
    }
    return item;
  }

  std::shared_ptr<Cancellable::State> popFront() { return take(front()); }

  template <class F>
  void forEachQueued(F&& visit)
  {
    for (auto& item : recent)
      visit(item);
    for (auto& item : settled)
      visit(item);
  }
};

MainScheduler::MainScheduler() : impl_(std::make_unique<Impl>()) {}
MainScheduler::~MainScheduler() = default;

MainScheduler& MainScheduler::main()
{
  auto& scheduler = installedScheduler();
  if (!scheduler)
    scheduler = makeLiveScheduler();
  return *scheduler;
}

void MainScheduler::install(std::unique_ptr<MainScheduler> scheduler)
{
  installedScheduler() = std::move(scheduler);
}

MainScheduler::Ticks MainScheduler::ticks(double seconds)
{
  // About 95 years either way: far enough for any delay, and sums cannot overflow.
  constexpr double limit = 3e9;
  if (std::isnan(seconds))
    return 0;
  return std::llround(std::clamp(seconds, -limit, limit) * static_cast<double>(ticksPerSecond));
}

Cancellable MainScheduler::schedule(double after, std::function<void()> work)
{
  return scheduleAt(nowTicks() + std::max<Ticks>(ticks(after), 0), std::move(work));
}

Cancellable MainScheduler::scheduleAt(Ticks due, std::function<void()> work)
{
  assertMainThread("MainScheduler::schedule");
  auto state = std::make_shared<Cancellable::State>();
  state->work = std::move(work);
  impl_->push(std::max(due, nowTicks()), state);
  queueChanged();
  return Cancellable(std::move(state));
}

namespace {
std::function<void(const std::string&)>& uncaughtErrorHandler()
{
  static std::function<void(const std::string&)> handler;
  return handler;
}
} // namespace

void MainScheduler::setUncaughtErrorHandler(std::function<void(const std::string& what)> handler)
{
  uncaughtErrorHandler() = std::move(handler);
}

void MainScheduler::reportUncaughtError(const std::string& what)
{
  if (uncaughtErrorHandler())
    uncaughtErrorHandler()(what);
  else
    std::fprintf(stderr, "error: uncaught exception in main-queue work: %s\n", what.c_str());
}

void MainScheduler::postFromAnyThread(std::function<void()> work)
{
  {
    std::lock_guard lock(foreignMutex);
    foreignPosts.push_back(std::move(work));
    hasForeignPosts.store(true, std::memory_order_release);
  }
  auto& scheduler = installedScheduler();
  if (scheduler)
    scheduler->wakeFromAnyThread();
}

void MainScheduler::drainForeignPosts()
{
  if (!hasForeignPosts.load(std::memory_order_acquire))
    return;
  std::vector<std::function<void()>> posts;
  {
    std::lock_guard lock(foreignMutex);
    posts.swap(foreignPosts);
    hasForeignPosts.store(false, std::memory_order_release);
  }
  for (auto& work : posts)
    schedule(0, std::move(work));
}

Cancellable MainScheduler::addTurnEndObserver(std::function<void()> work)
{
  auto state = std::make_shared<Cancellable::State>();
  state->work = std::move(work);
  impl_->turnEndObservers.push_back(state);
  return Cancellable(std::move(state));
}

void MainScheduler::endTurn()
{
  auto& observers = impl_->turnEndObservers;
  // An observer may add observers; index so that a reallocation does not bite.
  for (std::size_t i = 0; i < observers.size(); ++i) {
    if (observers[i]->status != Cancellable::State::Status::pending)
      continue;
    auto observer = observers[i]->work; // it may cancel itself while it runs
    observer();
  }
  std::erase_if(observers, [](const auto& state) { return state->status != Cancellable::State::Status::pending; });
}

std::size_t MainScheduler::pendingCount() const
{
  std::size_t count = 0;
  const_cast<Impl&>(*impl_).forEachQueued([&count](const Impl::Item& item) { count += item.pending(); });
  std::lock_guard lock(foreignMutex);
  return count + foreignPosts.size();
}

void MainScheduler::clearQueue()
{
  std::vector<std::shared_ptr<Cancellable::State>> states;
  impl_->forEachQueued([&states](Impl::Item& item) { states.push_back(std::move(item.state)); });
  impl_->recent = {};
  impl_->settled = {};
  for (auto& state : states) {
    if (state->status == Cancellable::State::Status::pending) {
      state->status = Cancellable::State::Status::cancelled;
      state->work = nullptr;
    }
  }
}

MainScheduler::Ticks MainScheduler::nextDueTime() const
{
  const auto* item = const_cast<Impl&>(*impl_).front();
  return item ? item->due : -1;
}

bool MainScheduler::runOneDueBy(Ticks time)
{
  const auto* item = impl_->front();
  if (!item || item->due > time)
    return false;
  auto state = impl_->popFront();
  state->status = Cancellable::State::Status::running;
  auto work = std::move(state->work);
  state->work = nullptr;
  struct Finish {
    Cancellable::State& state;
    ~Finish() { state.status = Cancellable::State::Status::done; }
  } finish{*state};
  work();
  return true;
}

// Virtual clock

VirtualScheduler& VirtualScheduler::current()
{
  auto* scheduler = dynamic_cast<VirtualScheduler*>(&MainScheduler::main());
  if (!scheduler)
    fatalError("VirtualScheduler::current() without an installed virtual scheduler");
  return *scheduler;
}

bool VirtualScheduler::runNext()
{
  drainForeignPosts();
  const Ticks due = nextDueTime();
  if (due < 0)
    return false;
  if (due > now_)
    now_ = due;
  bool ran = runOneDueBy(now_);
  if (ran)
    endTurn();
  return ran;
}

void VirtualScheduler::advance(double by)
{
  const Ticks target = now_ + std::max<Ticks>(ticks(by), 0);
  for (;;) {
    drainForeignPosts();
    const Ticks due = nextDueTime();
    if (due < 0 || due > target)
      break;
    if (due > now_)
      now_ = due;
    if (runOneDueBy(now_))
      endTurn();
  }
  now_ = target;
  endTurn();
}

void VirtualScheduler::stall(double by) { now_ += std::max<Ticks>(ticks(by), 0); }

void VirtualScheduler::runUntilIdle(int maxSteps)
{
  for (int steps = 0; steps < maxSteps; ++steps) {
    if (!runNext()) {
      endTurn();
      return;
    }
  }
  drainForeignPosts();
  if (nextDueTime() >= 0) {
    fatalError("runUntilIdle: the queue did not become idle after " + std::to_string(maxSteps) +
               " items (a repeating timer?)");
  }
  endTurn();
}

void MainScheduler::discardPending()
{
  {
    std::lock_guard lock(foreignMutex);
    foreignPosts.clear();
    hasForeignPosts.store(false);
  }
  clearQueue();
  // What the queue would have resumed goes with it; tearing the frames down may
  // schedule work of its own, which goes too.
  taskdetail::destroySuspendedTasks();
  clearQueue();
}

void VirtualScheduler::reset()
{
  discardPending();
  now_ = 0;
}
