#pragma once

// What the reading framework's benchmarks share: a plain application configuration,
// the virtual main scheduler, and waiting for a task while worker jobs run on real
// threads and post their results back.

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQAppConfig.h"

#include <chrono>
#include <memory>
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

inline void installScheduler()
{
  static bool installed = [] {
    MainThread::markCurrentThreadAsMain();
    MainScheduler::install(std::make_unique<VirtualScheduler>());
    return true;
  }();
  (void)installed;
}

template <class Handle>
void runUntilFinished(const Handle& handle)
{
  for (;;) {
    VirtualScheduler::current().runUntilIdle(1'000'000);
    if (handle.isFinished())
      return;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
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
