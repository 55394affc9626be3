#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "platform/appkit/app/NSWorkspace.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"
#include "platform/logging/LogDebug.h"

#include <optional>
#include <string>

namespace {

constexpr const char* storeFallback = "https://store.libravo.com/?utm_source=libravonative&utm_medium=libravo";
constexpr const char* supportFallback = "https://support.libravo.com/hc/en-us";
constexpr const char* emailSupportFallback = "https://support.libravo.com/hc/en-us/requests/new";
constexpr const char* accessibilityFallback =
    "https://accessibility.tovarin.com/hc/en-us/articles/22080464497559-Accessibility-Statement-for-the-Tovarin-Platform";

// Opens the endpoint's address, or the fallback when it yields none or no URL; a
// fallback with a log line names the operation that fell back. The coroutine keeps
// nothing of the coordinator across its one suspension.
Task<> openPage(LocationsClient::Endpoint endpoint, const char* fallback, const char* logLine, const char* function)
{
  const auto address = co_await endpoint();
  if (const auto url = address ? URL::parse(*address) : std::nullopt) {
    NSWorkspace::shared().open(*url);
    co_return;
  }
  if (logLine)
    logDebugAt(logLine, __FILE__, function, __LINE__);
  if (const auto url = URL::parse(fallback))
    NSWorkspace::shared().open(*url);
}

} // namespace

Task<> LibraryCoordinator::showStore(bool main)
{
  assertMainThread("LibraryCoordinator.showStore");
  const auto& locations = locations_();
  return openPage(main ? locations.getStoreMainUrl : locations.getStoreToolbarUrl, storeFallback, nullptr, nullptr);
}

Task<> LibraryCoordinator::showHelpInBrowser()
{
  assertMainThread("LibraryCoordinator.showHelpInBrowser");
  return openPage(locations_().getSupportUrl, supportFallback, "showHelp locations is nil", "showHelpInBrowser");
}

Task<> LibraryCoordinator::showSupportArticlesInBrowser()
{
  assertMainThread("LibraryCoordinator.showSupportArticlesInBrowser");
  return openPage(locations_().getSupportUrl, supportFallback, "showHelp locations is nil",
                  "showSupportArticlesInBrowser");
}

Task<> LibraryCoordinator::showEmailSupportInBrowser()
{
  assertMainThread("LibraryCoordinator.showEmailSupportInBrowser");
  return openPage(locations_().getContactSupportUrl, emailSupportFallback,
                  "showEmailSupportInBrowser locations is nil", "showEmailSupportInBrowser");
}

Task<> LibraryCoordinator::showAccessibilityStatementInBrowser()
{
  assertMainThread("LibraryCoordinator.showAccessibilityStatementInBrowser");
  return openPage(locations_().getAccessibilityStatementUrl, accessibilityFallback, nullptr, nullptr);
}
