#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSResponder.h"

#include <memory>

class NSViewController;
class NSWindow;

// Owns a window and follows it in the responder chain. Made with a window, it
// manages that one; made by a scene (the coder path), it builds its window on first
// use with loadWindow() and then runs windowDidLoad().
class NSWindowController : public NSResponder {
public:
  explicit NSWindowController(std::shared_ptr<NSWindow> window);
  explicit NSWindowController(const NSCoder& coder);
  ~NSWindowController() override;

  // Becomes its window's controller.
  void didMake() override;

  // Loads the window on the coder path when it has none yet.
  std::shared_ptr<NSWindow> window();
  void setWindow(std::shared_ptr<NSWindow> window);
  bool isWindowLoaded() const { return window_ != nullptr; }
  // The scene builds its window here (setWindow); the default builds none.
  virtual void loadWindow() {}
  virtual void windowDidLoad() {}

  std::shared_ptr<NSViewController> contentViewController();
  void setContentViewController(const std::shared_ptr<NSViewController>& controller);
  bool shouldCascadeWindows() const { return shouldCascadeWindows_; }
  void setShouldCascadeWindows(bool cascade) { shouldCascadeWindows_ = cascade; }

  // Makes the window key and orders it front.
  virtual void showWindow(const std::any& sender);
  void close();

private:
  void adopt();

  std::shared_ptr<NSWindow> window_;
  bool loadsFromScene_ = false;
  bool loaded_ = false;
  bool shouldCascadeWindows_ = true;
};
