#include "core/mac/app/AppDelegate.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NSError.h"
#include "platform/logging/LogCapture.h"
#include "platform/notifications/RecordingNotificationCenter.h"
#include "platform/notifications/UNNotificationCategory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

bool logged(const LogCapture& log, const std::string& text)
{
  const auto lines = log.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.message == text; });
}

TEST(AppDelegate, LaunchingAsksForNotificationsAndRegistersTheBookActionsOnlyWhenAllowed)
{
  for (const bool granted : {true, false}) {
    SCOPED_TRACE(granted ? "granted" : "refused");
    auto& center = RecordingNotificationCenter::shared();
    center.reset();
    center.setDelegate({});
    center.answerAuthorization(granted);
    LogCapture log;
    auto delegate = make<AppDelegate>();
    delegate->applicationDidFinishLaunching(*NSApp);
    VirtualScheduler::current().runUntilIdle();

    ASSERT_EQ(center.authorizationRequests().size(), 1u);
    EXPECT_EQ(center.authorizationRequests().front(),
              unsigned(UNAuthorizationOptionAlert | UNAuthorizationOptionSound | UNAuthorizationOptionBadge));
    EXPECT_TRUE(logged(log, std::string("requestAuthorization for notifications success: ") + (granted ? "true" : "false")));
    if (granted) {
      EXPECT_EQ(center.delegate(), delegate);
      const std::vector<UNNotificationCategory> expected = {
          {"OpenBookCategory", {{"openbook", "Open book"}}},
          {"DownloadBookCategory", {{"downloadbook", "Download Book"}}},
          {"ShowFavoritesCategory", {{"showfavorites", "Go to Favorites"}}}};
      EXPECT_EQ(center.notificationCategories(), expected);
    } else {
      EXPECT_EQ(center.delegate(), nullptr);
      EXPECT_TRUE(center.notificationCategories().empty());
    }
  }
}

TEST(AppDelegate, AFailedAuthorisationIsOnlyLogged)
{
  auto& center = RecordingNotificationCenter::shared();
  center.failAuthorization(NSError("org.freedesktop.Notifications", 1, "The notification service is not running"));
  LogCapture log;
  auto delegate = make<AppDelegate>();
  delegate->applicationDidFinishLaunching(*NSApp);
  VirtualScheduler::current().runUntilIdle();
  const auto lines = log.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.message.starts_with("requestAuthorization for notifications failed: ");
  }));
  EXPECT_EQ(center.delegate(), nullptr);
}

TEST(AppDelegate, ADetachRequestIsNoFileAndEveryOpenIsAnswered)
{
  auto delegate = make<AppDelegate>();
  LogCapture log;
  EXPECT_TRUE(delegate->application(*NSApp, std::string("unmount:file:///Volumes/My%20Book/")))
      << "answered also without a window manager";
  EXPECT_TRUE(delegate->application(*NSApp, std::string("/books/a.epub")));
  const auto lines = log.lines();
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.message == "application openFile unmount:file:///Volumes/My%20Book/";
  })) << "never handled as a file";
  EXPECT_TRUE(logged(log, "application openFile /books/a.epub"));
}

TEST(AppDelegate, ANotificationWhileFrontmostOnlySounds)
{
  auto delegate = make<AppDelegate>();
  unsigned options = 99;
  const UNNotification notification{UNNotificationRequest("n-1", UNNotificationContent{}, UNTimeIntervalNotificationTrigger(1, false))};
  delegate->willPresent(RecordingNotificationCenter::shared(), notification, [&](unsigned chosen) { options = chosen; });
  EXPECT_EQ(options, unsigned(UNNotificationPresentationOptionSound));
  EXPECT_TRUE(delegate->applicationShouldTerminateAfterLastWindowClosed(*NSApp)) << "the last window quits";
}

} // namespace
