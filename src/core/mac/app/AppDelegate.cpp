#include "core/mac/app/AppDelegate.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "platform/analytics/AnalyticsSDK.h"
#include "platform/appkit/app/NSAppleEventManager.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/LogScrubber.h"
#include "platform/notifications/UNNotificationCategory.h"

#include <exception>

namespace {

constexpr std::string_view unmountPrefix = "unmount:";

std::string printedForLog(const std::vector<URL>& urls)
{
  std::string list;
  for (const auto& url : urls)
    list += " " + LogScrubber::scrub(url.absoluteString());
  return list;
}

std::vector<UNNotificationCategory> notificationCategories()
{
  const auto category = [](std::string identifier, std::string action, const char* title) {
    return UNNotificationCategory{std::move(identifier), {UNNotificationAction{std::move(action), NSLocalizedString(title)}}};
  };
  return {category("OpenBookCategory", "openbook", "Open book"),
          category("DownloadBookCategory", "downloadbook", "Download Book"),
          category("ShowFavoritesCategory", "showfavorites", "Go to Favorites")};
}

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::shared()
{
  return std::dynamic_pointer_cast<AppDelegate>(NSApplication::shared()->delegate());
}

void AppDelegate::applicationDidFinishLaunching(NSApplication&)
{
  assertMainThread();
  logDebug("applicationDidFinishLaunching");
  std::weak_ptr<WindowController> manager = windowController;
  DispatchQueue::main().async([manager] {
    if (const auto windowManager = manager.lock())
      windowManager->appCoordinator()->startAfterLaunch();
  });
  requestNotificationAuthorization();
  addAction("handleGetURLEvent:replyEvent:", [this](const std::any& arguments) { handleGetURLEvent(arguments); });
  NSAppleEventManager::shared().setEventHandler(shared_from_this(), "handleGetURLEvent:replyEvent:", kCoreEventClass,
                                                kAEOpenDocuments);
}

void AppDelegate::handleGetURLEvent(const std::any& arguments)
{
  assertMainThread();
  logDebug("handleGetURLEvent");
  const auto* event = std::any_cast<NSAppleEventHandlerArguments>(&arguments);
  const auto list = event && event->event ? event->event->paramDescriptor(keyDirectObject) : nullptr;
  if (!list)
    return;
  std::vector<URL> urls;
  for (long index = 1; index <= list->numberOfItems(); ++index)
    if (const auto item = list->atIndex(index); item && item->stringValue())
      urls.push_back(URL::fileURL(*item->stringValue()));
  spawn(
      [](std::vector<URL> urls) -> Task<> {
        logDebug("handleGetURLEvent - calling open for " + printedForLog(urls));
        const auto app = NSApplication::shared();
        if (const auto delegate = app->delegate())
          delegate->application(*app, urls);
        co_return;
      },
      std::move(urls));
}

void AppDelegate::requestNotificationAuthorization()
{
  spawn(
      [](std::shared_ptr<AppDelegate> self) -> Task<> {
        auto& center = UNUserNotificationCenter::current();
        bool granted = false;
        try {
          granted = co_await center.requestAuthorization(UNAuthorizationOptionAlert | UNAuthorizationOptionSound |
                                                         UNAuthorizationOptionBadge);
        } catch (const std::exception& error) {
          logDebug(std::string("requestAuthorization for notifications failed: ") + error.what());
          co_return;
        }
        logDebug(std::string("requestAuthorization for notifications success: ") + (granted ? "true" : "false"));
        if (!granted)
          co_return;
        center.setDelegate(self);
        center.setNotificationCategories(notificationCategories());
      },
      std::static_pointer_cast<AppDelegate>(shared_from_this()));
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed(NSApplication&) { return true; }

void AppDelegate::application(NSApplication&, const std::vector<URL>& urls)
{
  assertMainThread();
  logDebug("application open urls" + printedForLog(urls));
  std::weak_ptr<WindowController> manager = windowController;
  DispatchQueue::main().async([manager, urls] {
    if (const auto windowManager = manager.lock())
      windowManager->openFiles(urls);
  });
}

bool AppDelegate::application(NSApplication&, const std::string& filename)
{
  openFile(filename);
  return true;
}

void AppDelegate::application(NSApplication&, const std::vector<std::string>& filenames)
{
  for (const auto& filename : filenames)
    openFile(filename);
}

void AppDelegate::openFile(const std::string& filename)
{
  assertMainThread();
  // A moved copy's request to detach the disk image it came from: there are no disk
  // images to detach here, and the name is not a file.
  if (filename.starts_with(unmountPrefix)) {
    logDebug("application openFile - ignored the detach request " + LogScrubber::scrub(filename));
    return;
  }
  logDebug("application openFile " + LogScrubber::scrub(filename));
  if (const auto manager = windowController.lock())
    manager->openFiles({URL::fileURL(filename)});
}

void AppDelegate::applicationDidBecomeActive(NSApplication&)
{
  assertMainThread();
  if (const auto manager = windowController.lock())
    manager->notifySessionDidBecomeFrontmost();
}

void AppDelegate::applicationWillResignActive(NSApplication&)
{
  assertMainThread();
  if (const auto manager = windowController.lock())
    manager->notifySessionWillResignFrontmost();
}

void AppDelegate::applicationWillTerminate(NSApplication&)
{
  assertMainThread();
  if (const auto manager = windowController.lock())
    manager->applicationWillTerminate();
  AnalyticsSDK::markCleanExit();
}

void AppDelegate::didReceive(UNUserNotificationCenter&, const UNNotificationResponse& response,
                             const std::function<void()>& completionHandler)
{
  spawn(
      [](std::weak_ptr<WindowController> manager, UNNotificationResponse response,
         std::function<void()> completionHandler) -> Task<> {
        const auto& userInfo = response.notification.request.content.userInfo;
        // The book id under the action's own key, when it is a text.
        const auto bookId = [&userInfo](const std::string& key) -> std::optional<std::string> {
          const auto found = userInfo.find(key);
          if (found == userInfo.end())
            return std::nullopt;
          const auto* text = found->second.getIf<std::string>();
          return text ? std::optional(*text) : std::nullopt;
        };
        const auto& action = response.actionIdentifier;
        const auto windowManager = manager.lock();
        if (action == "openbook") {
          if (const auto id = bookId("openbook"); id && windowManager)
            windowManager->openBookById(*id);
        } else if (action == "showfavorites") {
          if (windowManager)
            windowManager->showFavorites();
        } else if (action == "downloadbook") {
          if (const auto id = bookId("downloadbook"); id && windowManager)
            windowManager->downloadBookById(*id);
        }
        completionHandler();
        co_return;
      },
      windowController, response, completionHandler);
}

void AppDelegate::willPresent(UNUserNotificationCenter&, const UNNotification&,
                              const std::function<void(unsigned presentationOptions)>& completionHandler)
{
  completionHandler(UNNotificationPresentationOptionSound);
}
