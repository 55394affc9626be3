#include "platform/foundation/MainThread.h"

#include "platform/foundation/FatalError.h"

#include <atomic>
#include <string>
#include <thread>

namespace {
std::atomic<std::thread::id> mainThreadId{};
thread_local bool workerRunning = false;
} // namespace

namespace MainThread {

void markCurrentThreadAsMain() { mainThreadId.store(std::this_thread::get_id()); }

bool isMainThread()
{
  const auto self = std::this_thread::get_id();
  auto main = mainThreadId.load(std::memory_order_relaxed);
  if (main == std::thread::id{}) {
    // The first thread that asks becomes the main thread when nobody marked one.
    mainThreadId.compare_exchange_strong(main, self);
    main = mainThreadId.load();
  }
  return main == self;
}

void setWorkerFlag(bool running) { workerRunning = running; }
bool workerFlag() { return workerRunning; }

} // namespace MainThread

namespace {

// Off the hot path, so that the check itself needs no frame: every stream delivery
// makes it.
[[gnu::cold, gnu::noinline]] void mainThreadCallFailed(const char* where)
{
  // No thread marked yet: the first to ask becomes the main one.
  if (MainThread::isMainThread() && !MainThread::workerFlag())
    return;
  std::string message = MainThread::workerFlag() ? "main-thread call from a worker job"
                                                 : "main-thread call from another thread";
  if (where)
    message += std::string(": ") + where;
  fatalError(message);
}

} // namespace

void assertMainThread(const char* where)
{
  if (mainThreadId.load(std::memory_order_relaxed) == std::this_thread::get_id() && !workerRunning) [[likely]]
    return;
  mainThreadCallFailed(where);
}
