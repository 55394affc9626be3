#include "platform/analytics/AnalyticsSDK.h"

#include "platform/analytics/AnalyticsRecordFile.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/foundation/TestHooks.h"
#include "platform/logging/Logging.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateStorage.h"

#include <filesystem>
#include <mutex>

namespace {

struct Replacement {
  std::mutex mutex;
  std::shared_ptr<AnalyticsSDK> sdk;
};

Replacement& replacement()
{
  static auto& instance = TestHooks::clearedBeforeEachTest(*new Replacement, [](Replacement& r) {
    std::lock_guard lock(r.mutex);
    r.sdk.reset();
  });
  return instance;
}

std::shared_ptr<AnalyticsSDK> replacedSDK()
{
  auto& shared = replacement();
  std::lock_guard lock(shared.mutex);
  return shared.sdk;
}

} // namespace

AnalyticsSDK& AnalyticsSDK::shared()
{
  if (runContext() == RunContext::test) {
    if (auto replaced = replacedSDK())
      return *replaced;
    return RecordingAnalyticsSDK::shared();
  }
  // Leaked on purpose: the crash log must outlive the statics that still log.
  static auto& file = *new AnalyticsRecordFile;
  return file;
}

void AnalyticsSDK::setShared(std::shared_ptr<AnalyticsSDK> sdk)
{
  auto& shared = replacement();
  std::lock_guard lock(shared.mutex);
  shared.sdk = std::move(sdk);
}

namespace {

std::filesystem::path runMarker() { return std::filesystem::path(Paths::stateDirectory()) / "running"; }

bool& previousRunCrashed()
{
  static auto& crashed = TestHooks::clearedBeforeEachTest(*new bool(false), [](bool& value) { value = false; });
  return crashed;
}

} // namespace

void AnalyticsSDK::configure()
{
  Logging::setBreadcrumbHandler([](const std::string& line) { shared().addBreadcrumb(line); });
  std::error_code error;
  const auto marker = runMarker();
  previousRunCrashed() = std::filesystem::exists(marker, error);
  PrivateStorage::writeFile(marker, "running\n", error);
}

bool AnalyticsSDK::didCrashOnPreviousRun() { return previousRunCrashed(); }

void AnalyticsSDK::markCleanExit()
{
  std::error_code error;
  std::filesystem::remove(runMarker(), error);
}

AnalyticsSDK::~AnalyticsSDK() = default;
