#pragma once

#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/foundation/NSObject.h"
#include "platform/notifications/UNUserNotificationCenter.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

class FileLogger;
class NSMenuItem;
class WindowController;

// The application delegate of the "Main" scene: hands the system's application events
// to the window manager, asks for notification authorisation at launch and registers
// the notification categories. It keeps no state beyond these references.
class AppDelegate : public NSObject, public NSApplicationDelegate, public UNUserNotificationCenterDelegate {
public:
  // The application's delegate when it is an AppDelegate.
  static std::shared_ptr<AppDelegate> shared();

  std::weak_ptr<NSMenuItem> aboutProduct;
  std::weak_ptr<NSMenuItem> mainVersion;
  std::weak_ptr<NSMenuItem> lexivaneVersion;
  std::weak_ptr<NSMenuItem> hideProduct;
  std::weak_ptr<NSMenuItem> quitProduct;
  std::weak_ptr<NSMenuItem> signOutUser;
  std::weak_ptr<NSMenuItem> openRecent;
  std::weak_ptr<NSMenuItem> openAll;
  std::weak_ptr<WindowController> windowController;
  std::shared_ptr<FileLogger> fileLogger;

  void applicationDidFinishLaunching(NSApplication& application) override;
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication& application) override;
  void application(NSApplication& application, const std::vector<URL>& urls) override;
  bool application(NSApplication& application, const std::string& filename) override;
  void application(NSApplication& application, const std::vector<std::string>& filenames) override;
  void applicationDidBecomeActive(NSApplication& application) override;
  void applicationWillResignActive(NSApplication& application) override;
  void applicationWillTerminate(NSApplication& application) override;

  void willPresent(UNUserNotificationCenter& center, const UNNotification& notification,
                   const std::function<void(unsigned presentationOptions)>& completionHandler) override;
  // The action chosen in a notification, handled in a task of its own; the completion
  // handler is called once, when it is done.
  void didReceive(UNUserNotificationCenter& center, const UNNotificationResponse& response,
                  const std::function<void()>& completionHandler) override;

private:
  // The open-documents event: its items as file URLs, opened on a later turn.
  void handleGetURLEvent(const std::any& arguments);
  void openFile(const std::string& filename);
  void requestNotificationAuthorization();
};
