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
  std::thread::id expected{};
  // The first thread that asks becomes the main thread when nobody marked one.
  mainThreadId.compare_exchange_strong(expected, std::this_thread::get_id());
  return mainThreadId.load() == std::this_thread::get_id();
}

void setWorkerFlag(bool running) { workerRunning = running; }
bool workerFlag() { return workerRunning; }

} // namespace MainThread

void assertMainThread(const char* where)
{
  if (MainThread::isMainThread() && !MainThread::workerFlag())
    return;
  std::string message = MainThread::workerFlag() ? "main-thread call from a worker job"
                                                 : "main-thread call from another thread";
  if (where)
    message += std::string(": ") + where;
  fatalError(message);
}
