#include "platform/foundation/MainScheduler.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

struct Cancellable::State {
  enum class Status { pending, running, done, cancelled };
  std::function<void()> work;
  Status status = Status::pending;
  MainScheduler* owner = nullptr;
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

// A four-ary min-heap keyed by (due time, sequence): the sequence keeps items of the
// same due time in the order they were scheduled. Four children per node halve the
// depth of a binary heap and share cache lines, which is what a million pending
// items cost. Cancelled items stay in the heap until they reach the top.
struct MainScheduler::Impl {
  struct Item {
    Ticks due;
    std::uint64_t sequence;
    std::shared_ptr<Cancellable::State> state;

    bool before(const Item& other) const
    {
      return due != other.due ? due < other.due : sequence < other.sequence;
    }
  };
  static constexpr std::size_t arity = 4;

  std::vector<Item> heap;
  std::uint64_t nextSequence = 0;
  std::vector<std::shared_ptr<Cancellable::State>> turnEndObservers;

  void push(Ticks due, std::shared_ptr<Cancellable::State> state)
  {
    Item item{due, nextSequence++, std::move(state)};
    std::size_t hole = heap.size();
    heap.emplace_back();
    while (hole > 0) {
      const std::size_t parent = (hole - 1) / arity;
      if (!item.before(heap[parent]))
        break;
      heap[hole] = std::move(heap[parent]);
      hole = parent;
    }
    heap[hole] = std::move(item);
  }

  std::shared_ptr<Cancellable::State> popFront()
  {
    auto state = std::move(heap.front().state);
    Item last = std::move(heap.back());
    heap.pop_back();
    const std::size_t size = heap.size();
    if (size == 0)
      return state;
    std::size_t hole = 0;
    for (;;) {
      const std::size_t first = hole * arity + 1;
      if (first >= size)
        break;
      std::size_t least = first;
      const std::size_t end = std::min(first + arity, size);
      for (std::size_t child = first + 1; child < end; ++child)
        if (heap[child].before(heap[least]))
          least = child;
      if (!heap[least].before(last))
        break;
      heap[hole] = std::move(heap[least]);
      hole = least;
    }
    heap[hole] = std::move(last);
    return state;
  }

  void dropCancelledHead()
  {
    while (!heap.empty() && heap.front().state->status != Cancellable::State::Status::pending)
      popFront();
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
  state->owner = this;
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
  state->owner = this;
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
  const auto count = std::count_if(impl_->heap.begin(), impl_->heap.end(), [](const Impl::Item& item) {
    return item.state->status == Cancellable::State::Status::pending;
  });
  std::lock_guard lock(foreignMutex);
  return static_cast<std::size_t>(count) + foreignPosts.size();
}

void MainScheduler::clearQueue()
{
  auto heap = std::move(impl_->heap);
  impl_->heap.clear();
  for (auto& item : heap) {
    auto& state = *item.state;
    if (state.status == Cancellable::State::Status::pending) {
      state.status = Cancellable::State::Status::cancelled;
      state.work = nullptr;
    }
  }
}

MainScheduler::Ticks MainScheduler::nextDueTime() const
{
  const_cast<Impl&>(*impl_).dropCancelledHead();
  return impl_->heap.empty() ? -1 : impl_->heap.front().due;
}

bool MainScheduler::runOneDueBy(Ticks time)
{
  impl_->dropCancelledHead();
  if (impl_->heap.empty() || impl_->heap.front().due > time)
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

void VirtualScheduler::reset()
{
  {
    std::lock_guard lock(foreignMutex);
    foreignPosts.clear();
    hasForeignPosts.store(false);
  }
  clearQueue();
  now_ = 0;
}
