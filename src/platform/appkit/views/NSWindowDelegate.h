#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

class NSWindow;

// How the desktop shows the application while a window is in full screen.
struct NSApplicationPresentationOptions {
  unsigned long rawValue = 0;

  static const NSApplicationPresentationOptions autoHideDock;
  static const NSApplicationPresentationOptions autoHideMenuBar;
  static const NSApplicationPresentationOptions fullScreen;

  bool contains(NSApplicationPresentationOptions other) const { return (rawValue & other.rawValue) == other.rawValue; }
  NSApplicationPresentationOptions operator|(NSApplicationPresentationOptions other) const
  {
    return {rawValue | other.rawValue};
  }
  friend bool operator==(const NSApplicationPresentationOptions&, const NSApplicationPresentationOptions&) = default;
};
inline const NSApplicationPresentationOptions NSApplicationPresentationOptions::autoHideDock{1ul << 0};
inline const NSApplicationPresentationOptions NSApplicationPresentationOptions::autoHideMenuBar{1ul << 2};
inline const NSApplicationPresentationOptions NSApplicationPresentationOptions::fullScreen{1ul << 10};

// What a window asks of and tells its delegate; the defaults let everything happen.
// Each report is also posted as the window's notification of the same name.
class NSWindowDelegate {
public:
  virtual ~NSWindowDelegate() = default;

  // performClose(_:) asks; false keeps the window open.
  virtual bool windowShouldClose(NSWindow&) { return true; }
  virtual void windowWillClose(NSWindow&) {}
  virtual void windowDidBecomeKey(NSWindow&) {}
  virtual void windowDidResignKey(NSWindow&) {}
  virtual void windowDidBecomeMain(NSWindow&) {}
  virtual void windowDidResignMain(NSWindow&) {}
  virtual void windowWillMiniaturize(NSWindow&) {}
  virtual void windowDidMove(NSWindow&) {}
  virtual void windowDidResize(NSWindow&) {}
  virtual void windowDidEndLiveResize(NSWindow&) {}
  virtual void windowDidChangeScreen(NSWindow&) {}
  // A size the user drags the window to; the answer is the size it takes.
  virtual NSSize windowWillResize(NSWindow&, NSSize toSize) { return toSize; }
  virtual void windowDidEnterFullScreen(NSWindow&) {}
  virtual void windowDidExitFullScreen(NSWindow&) {}
  // Asked before the window enters full screen. The desktop has no such options: the
  // answer is logged and otherwise unused.
  virtual NSApplicationPresentationOptions window(NSWindow&, NSApplicationPresentationOptions proposed)
  {
    return proposed;
  }
};
