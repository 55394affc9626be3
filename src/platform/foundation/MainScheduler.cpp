#include "platform/foundation/MainScheduler.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"

#include <mutex>
#include <queue>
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

struct Entry {
  double due;
  std::uint64_t sequence;
  std::shared_ptr<Cancellable::State> state;
};

struct Later {
  bool operator()(const Entry& a, const Entry& b) const
  {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
  }
};

std::unique_ptr<MainScheduler>& installedScheduler()
{
  static std::unique_ptr<MainScheduler> scheduler;
  return scheduler;
}

std::mutex foreignMutex;
std::vector<std::function<void()>> foreignPosts;

} // namespace

struct MainScheduler::Impl {
  std::priority_queue<Entry, std::vector<Entry>, Later> queue;
  std::uint64_t nextSequence = 0;
  std::vector<std::shared_ptr<Cancellable::State>> turnEndObservers;

  void dropCancelledHead()
  {
    while (!queue.empty() && queue.top().state->status != Cancellable::State::Status::pending)
      queue.pop();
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
  impl_->queue.push(Entry{now() + (after > 0 ? after : 0), impl_->nextSequence++, state});
  queueChanged();
  return Cancellable(std::move(state));
}

void MainScheduler::postFromAnyThread(std::function<void()> work)
{
  {
    std::lock_guard lock(foreignMutex);
    foreignPosts.push_back(std::move(work));
  }
  auto& scheduler = installedScheduler();
  if (scheduler)
    scheduler->wakeFromAnyThread();
}

void MainScheduler::drainForeignPosts()
{
  std::vector<std::function<void()>> posts;
  {
    std::lock_guard lock(foreignMutex);
    posts.swap(foreignPosts);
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
  auto copy = impl_->queue;
  while (!copy.empty()) {
    if (copy.top().state->status == Cancellable::State::Status::pending)
      ++count;
    copy.pop();
  }
  std::lock_guard lock(foreignMutex);
  return count + foreignPosts.size();
}

void MainScheduler::clearQueue()
{
  while (!impl_->queue.empty()) {
    auto& state = *impl_->queue.top().state;
    if (state.status == Cancellable::State::Status::pending) {
      state.status = Cancellable::State::Status::cancelled;
      state.work = nullptr;
    }
    impl_->queue.pop();
  }
}

double MainScheduler::nextDueTime() const
{
  const_cast<Impl&>(*impl_).dropCancelledHead();
  return impl_->queue.empty() ? -1.0 : impl_->queue.top().due;
}

bool MainScheduler::runOneDueBy(double time)
{
  impl_->dropCancelledHead();
  if (impl_->queue.empty() || impl_->queue.top().due > time)
    return false;
  auto state = impl_->queue.top().state;
  impl_->queue.pop();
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
  }
  clearQueue();
  now_ = 0;
}
