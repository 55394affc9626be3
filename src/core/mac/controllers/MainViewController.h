#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <any>
#include <memory>
#include <optional>

class LibraryCoordinator;
class NSMenuItem;
class NSWindow;
class RotorHandler;
class WindowController;

// The main window's content: the container the window manager fills with the launch
// screen, the sign-in screen or the library. It configures the main window, installs
// the window's accessibility rotors and answers the library menu commands on the
// library's current book, forwarding each to the library coordinator.
class MainViewController : public NSViewController {
public:
  explicit MainViewController(const NSCoder& coder);
  MainViewController(std::optional<std::string> nibName, const Bundle* bundle);

  void loadView() override;
  void viewDidLoad() override;

  // The application's first window, taken when the view loads.
  std::weak_ptr<NSWindow> mainWindow;
  std::weak_ptr<WindowController> windowController;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  // What the window manager placed last.
  std::weak_ptr<NSViewController> currentViewController;
  const std::shared_ptr<RotorHandler> rotorHandler;

  // Movable by its background, never restored, at least 850 x 500 points.
  virtual void configureMainWindow();
  virtual void find(const std::any& sender);
  virtual void findNext(const std::any& sender);
  virtual void showAppKitLibrary(const std::any& sender);
  virtual void showDeclarativeLibrary(const std::any& sender);
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;
  // A URL Apple event: its link goes to the window manager's openFiles; dropped while
  // the library does not run.
  void handleGetURLEvent(const std::any& arguments);
  // Removes the current content from the view and from the children.
  virtual void showCurrentViewController();

private:
  void registerMenuActions();
  // Forwards a menu command to the library coordinator; nothing without one.
  void forwardToLibrary(void (LibraryCoordinator::*command)());
};
