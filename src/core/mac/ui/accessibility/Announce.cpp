#include "core/mac/ui/accessibility/Announce.h"

#include "platform/appkit/accessibility/NSAccessibility.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"

#include <cstdio>

void announce(const std::string& message)
{
  assertMainThread("announce");
  auto window = NSApp->mainWindow();
  if (!window) {
    const auto windows = NSApp->windows();
    if (!windows.empty())
      window = windows.front();
  }
  if (!window) {
    std::printf("no main window?\n");
    std::fflush(stdout);
    return;
  }
  std::printf("Announcing: %s\n", message.c_str());
  std::fflush(stdout);
  NSAccessibilityPostNotificationWithUserInfo(
      window, NSAccessibilityAnnouncementRequestedNotification,
      {{NSAccessibilityAnnouncementKey, message},
       {NSAccessibilityPriorityKey, static_cast<long>(NSAccessibilityPriorityLevel::high)}});
}
