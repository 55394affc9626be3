#pragma once

// What the reading framework's benchmarks share: a plain application configuration,
// the virtual main scheduler, and waiting for a task while worker jobs run on real
// threads and post their results back.

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQAppConfig.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class BenchConfig : public JQAppConfig {
public:
  explicit BenchConfig(std::string sideLoadedFolder = "", bool contentControls = false)
      : sideLoadedFolder_(std::move(sideLoadedFolder)), contentControls_(contentControls)
  {
  }
  JQServiceTargetEnum getServiceTarget() override { return JQServiceTargetEnum::production; }
  JQNotesTargetEnum getNotesTarget() override { return JQNotesTargetEnum{0}; }
  JQVestibraMethodEnum getVestibraMethod() override { return JQVestibraMethodEnum::platformDefault; }
  std::string getAppBrand() override { return "jqt"; }
  std::string getAppName() override { return "Bench"; }
  std::string getAppVersion() override { return "1.0"; }
  std::string getSideLoadedBooksFolder() override { return sideLoadedFolder_; }
  std::vector<std::string> getInitialHighlighterNames() override { return {}; }
  std::vector<JQHighlighterColorEnum> getInitialHighlighterColors() override { return {}; }
  std::string getDefaultHighlighterName() override { return "Highlighter"; }
  std::string getAttributionDisclaimer() override { return ""; }
  bool preferOfflineDeepLinks() override { return false; }
  std::vector<std::string> getBookLinkingUrlSchemes() override { return {}; }
  std::vector<std::string> getBookLinkingUrlHostnames() override { return {}; }
  std::shared_ptr<JQAppAnalytics> getAppAnalytics() override { return nullptr; }
  bool useBridgeAuthentication() override { return false; }
  bool enableContentControls() override { return contentControls_; }
  std::string getLocalizedSelectImageLabel() override { return ""; }
  bool enableSelectImage() override { return false; }
  bool useExperimentalMathjaxBeta() override { return false; }

private:
  std::string sideLoadedFolder_;
  bool contentControls_;
};

// The virtual clock, told when a worker posts its result: a wait for worker results
// ends when one arrives, not after a sleep that a loaded machine stretches.
class BenchScheduler : public VirtualScheduler {
public:
  void wakeFromAnyThread() override
  {
    {
      std::lock_guard lock(mutex_);
      ++posts_;
    }
    posted_.notify_all();
  }
  // Until a worker posted since the last wait, or a millisecond passed.
  void waitForPosts()
  {
    std::unique_lock lock(mutex_);
    posted_.wait_for(lock, std::chrono::milliseconds(1), [this] { return posts_ != seen_; });
    seen_ = posts_;
  }

private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::uint64_t posts_ = 0;
  std::uint64_t seen_ = 0;
};

inline void installScheduler()
{
  static bool installed = [] {
    MainThread::markCurrentThreadAsMain();
    MainScheduler::install(std::make_unique<BenchScheduler>());
    return true;
  }();
  (void)installed;
}

// Waits for work that a worker posts to the main queue.
inline void waitForWorkers()
{
  if (auto* scheduler = dynamic_cast<BenchScheduler*>(&MainScheduler::main()))
    scheduler->waitForPosts();
  else
    std::this_thread::sleep_for(std::chrono::microseconds(20));
}

template <class Handle>
void runUntilFinished(const Handle& handle)
{
  for (;;) {
    VirtualScheduler::current().runUntilIdle(1'000'000);
    if (handle.isFinished())
      return;
    waitForWorkers();
  }
}

// The result is moved out, as a caller that awaits the task receives it; a handle's
// result() copies (several may await one handle), which for a large result would time
// a copy that no caller makes.
template <class T>
T await(Task<T> task)
{
  auto out = std::make_shared<std::optional<T>>();
  auto handle = spawn(
      [](std::shared_ptr<Task<T>> running, std::shared_ptr<std::optional<T>> result) -> Task<> {
        result->emplace(co_await std::move(*running));
      },
      std::make_shared<Task<T>>(std::move(task)), out);
  runUntilFinished(handle);
  handle.result();
  return std::move(**out);
}

inline void awaitVoid(Task<> task)
{
  auto handle = spawn([](std::shared_ptr<Task<>> running) -> Task<> { co_await std::move(*running); },
                      std::make_shared<Task<>>(std::move(task)));
  runUntilFinished(handle);
  handle.result();
}
