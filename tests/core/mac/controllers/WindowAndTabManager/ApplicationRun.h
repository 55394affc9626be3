#pragma once

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/shared/dependencies/AskwynServiceClient.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "support/app/ApplicationHarness.h"

#include <functional>
#include <memory>
#include <vector>

// A run of the whole application under test, on one 1440 x 900 screen whose visible
// frame leaves room for a panel; `prepare` runs at each launch, after the scenes are
// registered, for what a test changes about the process.
struct ApplicationRun {
  explicit ApplicationRun(std::function<void()> prepare = {})
      : harness([this] {
          prepareApplication();
          NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, visibleFrame, 1}});
          if (this->prepare)
            this->prepare();
        }),
        prepare(std::move(prepare))
  {
  }

  // The sign-in screen's clients, as the application has them: over the framework.
  static DependencyValues signInClients()
  {
    auto values = DependencyValues::current();
    setSession(values, DependencyKey<SessionClient>::liveValue());
    setLocations(values, DependencyKey<LocationsClient>::liveValue());
    setNotificationCenter(values, DependencyKey<NotificationCenterClient>::liveValue());
    setNetworkMonitor(values, DependencyKey<NetworkMonitorClient>::liveValue());
    setAskwynService(values, DependencyKey<AskwynServiceClient>::liveValue());
    return values;
  }

  void launch() { harness.launch(); }
  static std::shared_ptr<WindowController> manager() { return WindowController::shared(); }
  static std::shared_ptr<NSWindow> mainWindow() { return NSApp->windows().front(); }
  // The settings as the next process would read them.
  bool dirtyExitOnDisk() const { return UserDefaults(harness.settingsFile()).boolForKey("AppDirtyExit"); }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  NSRect visibleFrame{0, 40, 1440, 835};
  DependencyScope clients{signInClients()};
  ApplicationHarness harness;
  std::function<void()> prepare;
};
