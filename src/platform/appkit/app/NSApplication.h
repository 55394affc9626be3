#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSResponder.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSAppearance;
class NSApplicationDelegate;
class NSEvent;
class NSMenu;
class NSWindow;

// The application: its windows, key and main window, the event in dispatch,
// activation, modal sessions, the action chain and termination. One object, made on
// first use (NSApp). Under test termination is recorded and the process goes on.
class NSApplication : public NSResponder {
public:
  static constexpr const char* willBecomeActiveNotification = "NSApplicationWillBecomeActiveNotification";
  static constexpr const char* didBecomeActiveNotification = "NSApplicationDidBecomeActiveNotification";
  static constexpr const char* willResignActiveNotification = "NSApplicationWillResignActiveNotification";
  static constexpr const char* willTerminateNotification = "NSApplicationWillTerminateNotification";

  static std::shared_ptr<NSApplication> shared();

  // The application's start on the desktop: the hooks that must run before the Qt
  // application exists, then the Qt application, the live main scheduler, the
  // desktop's settings and NSApp. Not for tests, which have their own start. Throws
  // BundleError when the application's Info.json is missing or broken.
  static void startLive(int& argc, char** argv, const std::function<void()>& beforeQt = {});
  // Runs the event loop until termination; answers the exit code. Qt itself ends at
  // exit, before the static objects.
  int run();

  std::shared_ptr<NSApplicationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSApplicationDelegate>& delegate) { delegate_ = delegate; }

  // The menu bar's menu: its items are the bar's entries, their submenus what they
  // open. Every frame with the desktop's title bar (not panels, popups, child
  // windows or sheets) shows it, and follows its changes; its key equivalents work in
  // every window, frameless and modal ones too (see NSMenu::performKeyEquivalent),
  // before the first responder sees the key. None: no bar.
  std::shared_ptr<NSMenu> mainMenu() const;
  void setMainMenu(std::shared_ptr<NSMenu> menu);

  // The windows from their creation until close(), in creation order.
  std::vector<std::shared_ptr<NSWindow>> windows() const;
  std::shared_ptr<NSWindow> keyWindow() const;
  std::shared_ptr<NSWindow> mainWindow() const;
  // The window of the innermost modal session.
  std::shared_ptr<NSWindow> modalWindow() const;
  // The event being dispatched; none otherwise.
  const NSEvent* currentEvent() const;

  bool isActive() const { return active_; }
  // Makes the application active and brings its key window forward.
  void activate(bool ignoringOtherApps = false);

  // Every event passes here on its way to its window. While a modal session runs,
  // input for other windows is refused.
  virtual void sendEvent(const NSEvent& event);

  // Runs an application-modal session for the window until stopModal(), abortModal()
  // or the window's close(); answers the session's code.
  NSModalResponse runModal(const std::shared_ptr<NSWindow>& window);
  void stopModal();
  void stopModal(NSModalResponse code);
  void abortModal();

  // The action chain: the key window's first responder up through its views, view
  // controllers, the window and its controller, then the window's delegate; the same
  // for the main window when it is another; then the application and its delegate.
  // With a target, only that target. The first object that registered the selector.
  std::shared_ptr<NSObject> targetForAction(const std::string& action, const std::shared_ptr<NSObject>& to = nullptr,
                                            const std::any& from = {}) const;
  // False when nothing answers the action.
  bool sendAction(const std::string& action, const std::shared_ptr<NSObject>& to, const std::any& from);

  // Asks the delegate, then tells it and the observers that the application
  // terminates, closes every window without asking, and ends the event loop. A
  // modal session whose window prevents termination refuses it, and a terminate:
  // item is disabled meanwhile. A delegate that
  // answers terminateLater decides with replyToApplicationShouldTerminate(_:);
  // meanwhile further requests are ignored.
  void terminate(const std::any& sender);
  void replyToApplicationShouldTerminate(bool shouldTerminate);
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  // Hiding miniaturises every window on screen (the desktop has no hidden
  // applications) until the application is activated or unhidden, which brings
  // those windows back and the key window with them.
  void hide(const std::any& sender);
  void unhide(const std::any& sender);
  bool isHidden() const { return hidden_; }

  // Settings
  std::shared_ptr<NSAppearance> appearance() const;
  void setAppearance(std::shared_ptr<NSAppearance> appearance);
  std::shared_ptr<NSAppearance> effectiveAppearance() const;
  NSUserInterfaceLayoutDirection userInterfaceLayoutDirection() const;
  bool isFullKeyboardAccessEnabled() const;

  NSApplication();
  ~NSApplication() override;

private:
  static std::shared_ptr<NSApplication> makeShared();
  static bool terminationPreventedByModalWindow();
  // targetForAction as a control or (forMenu) a menu item asks it: a menu item reaches
  // no window that a modal session blocks.
  std::shared_ptr<NSObject> chainTarget(const std::string& action, const std::shared_ptr<NSObject>& to,
                                        bool forMenu) const;
  void dispatch(NSWindow& window, const NSEvent& event);
  void windowDidClose(NSWindow& window);
  void finishTerminating();
  void setActive(bool active);
  void reset();

  std::weak_ptr<NSApplicationDelegate> delegate_;
  bool active_ = false;
  bool terminating_ = false;
  bool awaitingTerminateReply_ = false;
  bool hidden_ = false;
  std::vector<std::weak_ptr<NSWindow>> hiddenWindows_;
  std::weak_ptr<NSWindow> keyBeforeHiding_;
};

// NSApp->windows(), NSApp->terminate(sender): the shared application.
struct NSApplicationAccess {
  NSApplication* operator->() const { return NSApplication::shared().get(); }
  NSApplication& operator*() const { return *NSApplication::shared(); }
};
inline constexpr NSApplicationAccess NSApp{};
