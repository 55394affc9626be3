#pragma once

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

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
    setSignInClients(values);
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
