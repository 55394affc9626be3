#pragma once

#include "support/lexivane/DemoServiceFixture.h"

#include <functional>
#include <string>
#include <vector>

// Whole runs of the application under test, each as a new process over the same data:
// the launch steps of NSApplicationMain on the virtual clock (no event loop), ended
// cleanly through the quit path or dropped as by a crash, then launched again over the
// same data folder, settings file and framework store.
//
// A launch starts the way a process does: every stand-in's state fresh (windows, main
// menu, storyboard scenes, notification observers, scripts, records), no pending main-
// queue work, the settings read from the settings file, the framework's shared session
// forgotten and its environment pointed at the same folders. The virtual clock goes on
// from where the last run stopped, so the framework's wall clock never runs backwards.
//
// Objects of a run belong to that run: a test keeps weak references only, or the
// windows it holds outlive their process and the next launch fails.
class ApplicationHarness {
public:
  enum class RunState { notLaunched, running, quit, dropped };

  // `startUp` is what the application's main() does before NSApplicationMain:
  // registering the "Main" storyboard's scenes, and whatever a test prepares for that
  // run (modal scripts, a configuration). It runs again at every launch.
  explicit ApplicationHarness(std::function<void()> startUp);
  ~ApplicationHarness();
  ApplicationHarness(const ApplicationHarness&) = delete;
  ApplicationHarness& operator=(const ApplicationHarness&) = delete;

  // Starts a run with these command-line arguments and answers NSApplicationMain's
  // code. Throws std::logic_error while a run goes on (a second process would hand
  // its documents over instead) or when a window of an ended run is still held.
  int launch(const std::vector<std::string>& arguments = {});

  // The quit path, as the Quit item sends it: terminate(_:). True when the application
  // terminated; the delegate may cancel or answer later, and the run then goes on
  // until it does. Once terminated, the run's pending main-queue work is dropped.
  bool quit();
  // Ends the run as a crash or a kill does: no delegate call, no notification, no
  // window closed; the run's pending work never runs and the framework's session is
  // forgotten without being shut down.
  void drop();

  // A running application that terminated by itself (its last window closed, a reply
  // given later) has quit.
  RunState state() const;
  int launches() const { return launches_; }

  // The framework's folders and its tiny demo service (see DemoServiceFixture).
  DemoServiceFixture& framework() { return framework_; }
  std::string dataDirectory() const;
  // Where the standard settings are kept across runs.
  std::string settingsFile() const;

private:
  void startProcess();
  void dropPendingWork();

  std::function<void()> startUp_;
  DemoServiceFixture framework_;
  RunState state_ = RunState::notLaunched;
  int launches_ = 0;
};
