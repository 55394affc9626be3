#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

class NSWindow;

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
  virtual void windowDidMove(NSWindow&) {}
  virtual void windowDidResize(NSWindow&) {}
  virtual void windowDidEndLiveResize(NSWindow&) {}
  virtual void windowDidChangeScreen(NSWindow&) {}
  // A size the user drags the window to; the answer is the size it takes.
  virtual NSSize windowWillResize(NSWindow&, NSSize toSize) { return toSize; }
};
