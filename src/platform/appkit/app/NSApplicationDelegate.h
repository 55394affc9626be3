#pragma once

#include "platform/foundation/URL.h"

#include <string>
#include <vector>

class NSApplication;

// terminateLater: the delegate answers afterwards with
// NSApplication::replyToApplicationShouldTerminate(_:).
enum class NSApplicationTerminateReply { terminateCancel = 0, terminateNow = 1, terminateLater = 2 };

// What the application asks of and tells its delegate; the defaults terminate at
// once when asked, keep running after the last window closes and open nothing.
class NSApplicationDelegate {
public:
  virtual ~NSApplicationDelegate() = default;

  // Launch, in this order: will finish, the files of the command line, did finish.
  virtual void applicationWillFinishLaunching(NSApplication&) {}
  virtual void applicationDidFinishLaunching(NSApplication&) {}

  // Opened documents and URLs. The files of the command line arrive as one list;
  // without an override of that list, each file on its own.
  virtual void application(NSApplication&, const std::vector<URL>& /*urls*/) {}
  virtual bool application(NSApplication&, const std::string& /*filename*/) { return false; }
  virtual void application(NSApplication& app, const std::vector<std::string>& filenames)
  {
    for (const auto& filename : filenames)
      application(app, filename);
  }

  virtual NSApplicationTerminateReply applicationShouldTerminate(NSApplication&)
  {
    return NSApplicationTerminateReply::terminateNow;
  }
  virtual bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) { return false; }
  virtual void applicationWillTerminate(NSApplication&) {}
  virtual void applicationDidBecomeActive(NSApplication&) {}
  virtual void applicationWillResignActive(NSApplication&) {}
};
