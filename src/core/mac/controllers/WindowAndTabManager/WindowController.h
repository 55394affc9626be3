#pragma once

#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/NSWindowDelegate.h"

#include <memory>
#include <optional>
#include <string>

class AppConfiguration;
class AppCoordinator;
class FileLogger;
class NSImage;
class NSViewController;
class Session;
class UserViewModel;

// The one window manager: owns the main window and every reader, figure and review
// window and tab, opens books, files and links, answers the main menu and quits.
// Other code reaches it as the controller of the application's first window.
class WindowController : public NSWindowController, public NSWindowDelegate {
public:
  explicit WindowController(const NSCoder& coder);
  explicit WindowController(std::shared_ptr<NSWindow> window);
  ~WindowController() override;

  // The window manager behind the application's first window, if that is one.
  static std::shared_ptr<WindowController> shared();

  void loadWindow() override;
  void windowDidLoad() override;
  // Created on first use and kept for the life of the process.
  std::shared_ptr<AppCoordinator> appCoordinator();
  bool didCrashLastSession() const { return didCrashLastSession_; }

  void showLaunchScreen(const std::shared_ptr<NSImage>& image, const std::string& title);
  void showSignIn(const std::shared_ptr<Session>& session, const std::shared_ptr<AppConfiguration>& appConfig,
                  const std::shared_ptr<UserViewModel>& userViewModel);
  void startLibrary(const std::shared_ptr<Session>& session, const std::shared_ptr<UserViewModel>& userViewModel,
                    const std::shared_ptr<AppConfiguration>& appConfig);
  void setMainContent(const std::shared_ptr<NSViewController>& viewController);
  void showLibraryWindow();
  void onSignOut(bool userInitiated);
  // Quits, asking first when told to; true when quitting.
  bool handleApplicationClose(bool askFirst);

  void notifySessionDidBecomeFrontmost();
  void notifySessionWillResignFrontmost();
  void applicationWillTerminate();

private:
  std::shared_ptr<FileLogger> fileLogger_;
  std::shared_ptr<AppCoordinator> appCoordinator_;
  bool didCrashLastSession_ = true;
};
