#pragma once

#include <functional>

// The application's start, in the platform's order:
//  1. the hooks registered with NSApplicationRunBeforeLaunch (the Qt application
//     does not exist yet), then the Qt application, the main scheduler and NSApp;
//     a start while another instance of the user runs hands its documents to that
//     one and ends here with 0;
//  2. the "Main" storyboard: its "Application" scene builds the application
//     delegate (kept for the life of the process), its initial scene the main window
//     controller, whose window is loaded (windowDidLoad) and shown;
//  3. applicationWillFinishLaunching;
//  4. the files of the command line, as one application(_:openFiles:);
//  5. applicationDidFinishLaunching, then the application becomes active;
//  6. on the next main-queue turn, the URLs of the command line, each as a get-URL
//     Apple event, and documents that later starts handed over meanwhile;
//  7. the event loop, whose exit code is answered.
// Under test nothing is forwarded or listened for and there is no event loop: the
// steps run and 0 is answered.
int NSApplicationMain(int argc, char** argv);

// Work that must run before the Qt application object exists (a URL scheme of the
// web engine, for one).
void NSApplicationRunBeforeLaunch(std::function<void()> hook);
