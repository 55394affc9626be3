#pragma once

class NSApplication;

enum class NSApplicationTerminateReply { terminateCancel = 0, terminateNow = 1 };

// What the application asks of and tells its delegate; the defaults terminate at
// once when asked and keep running after the last window closes.
class NSApplicationDelegate {
public:
  virtual ~NSApplicationDelegate() = default;

  virtual NSApplicationTerminateReply applicationShouldTerminate(NSApplication&)
  {
    return NSApplicationTerminateReply::terminateNow;
  }
  virtual bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) { return false; }
  virtual void applicationWillTerminate(NSApplication&) {}
  virtual void applicationDidBecomeActive(NSApplication&) {}
  virtual void applicationWillResignActive(NSApplication&) {}
};
