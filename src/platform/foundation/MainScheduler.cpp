#include "platform/foundation/MainScheduler.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cstdio>
#include <map>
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

// Items grouped by due time; within a group they keep the order they were scheduled
// in, which gives the (due time, sequence) order without a heap. Work posted for the
// same moment, the common case, shares one group.
struct MainScheduler::Impl {
  struct Group {
    std::vector<std::shared_ptr<Cancellable::State>> items;
    std::size_t head = 0;
  };
  std::map<double, Group> groups;
  std::vector<std::shared_ptr<Cancellable::State>> turnEndObservers;

  void push(double due, std::shared_ptr<Cancellable::State> state) { groups[due].items.push_back(std::move(state)); }

  Cancellable::State& front() { return *groups.begin()->second.items[groups.begin()->second.head]; }

  std::shared_ptr<Cancellable::State> popFront()
  {
    auto first = groups.begin();
    auto state = std::move(first->second.items[first->second.head++]);
    if (first->second.head == first->second.items.size())
      groups.erase(first);
    return state;
  }

  void dropCancelledHead()
  {
    while (!groups.empty() && front().status != Cancellable::State::Status::pending)
      popFront();
  }

  template <class F>
  void forEachQueued(F&& visit)
  {
    for (auto& [due, group] : groups)
      for (std::size_t i = group.head; i < group.items.size(); ++i)
        visit(*group.items[i]);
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

Cancellable MainScheduler::schedule(double after, std::function<void()> work)
{
  assertMainThread("MainScheduler::schedule");
  auto state = std::make_shared<Cancellable::State>();
  state->work = std::move(work);
  state->owner = this;
  impl_->push(now() + (after > 0 ? after : 0), state);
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
  std::size_t count = 0;
  const_cast<Impl&>(*impl_).forEachQueued([&count](const Cancellable::State& state) {
    count += state.status == Cancellable::State::Status::pending;
  });
  std::lock_guard lock(foreignMutex);
  return count + foreignPosts.size();
}

void MainScheduler::clearQueue()
{
  auto groups = std::move(impl_->groups);
  impl_->groups.clear();
  for (auto& [due, group] : groups) {
    for (std::size_t i = group.head; i < group.items.size(); ++i) {
      auto& state = *group.items[i];
      if (state.status == Cancellable::State::Status::pending) {
        state.status = Cancellable::State::Status::cancelled;
        state.work = nullptr;
      }
    }
  }
}

double MainScheduler::nextDueTime() const
{
  const_cast<Impl&>(*impl_).dropCancelledHead();
  return impl_->groups.empty() ? -1.0 : impl_->groups.begin()->first;
}

bool MainScheduler::runOneDueBy(double time)
{
  impl_->dropCancelledHead();
  if (impl_->groups.empty() || impl_->groups.begin()->first > time)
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
  double due = nextDueTime();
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
  const double target = now_ + (by > 0 ? by : 0);
  for (;;) {
    drainForeignPosts();
    double due = nextDueTime();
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
  int steps = 0;
  while (runNext()) {
    if (++steps >= maxSteps) {
      fatalError("runUntilIdle: the queue did not become idle after " + std::to_string(maxSteps) +
                 " items (a repeating timer?)");
    }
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
