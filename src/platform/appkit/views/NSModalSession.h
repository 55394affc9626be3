#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSWindow;

using NSModalResponse = long;
inline constexpr NSModalResponse NSModalResponseStop = -1000;
inline constexpr NSModalResponse NSModalResponseAbort = -1001;
inline constexpr NSModalResponse NSModalResponseContinue = -1002;
inline constexpr NSModalResponse NSModalResponseOK = 1;
inline constexpr NSModalResponse NSModalResponseCancel = 0;

// Application-modal sessions. Live, a session runs a nested event loop until it is
// stopped; sessions nest and stopping ends the innermost. Under test nothing blocks:
// the next scripted answer runs against the window, then the main queue runs until
// the session stops; a session nobody stops, or one with no script, fails the test.
class NSModalSession {
public:
  // Posted as a session's runModal returns, however it ended (stopModal, abortModal, its
  // window closed), with the session's window as the object. A window may outlive its
  // session only ordered out (alerts): this, not the window's closing, tells that the
  // session has gone. An outer session, if any, is the modal one again by then.
  static constexpr const char* didEndNotification = "NSModalSessionDidEndNotification";

  // What a session asked, as tests read it.
  struct Record {
    Record(std::string title = {}, std::vector<std::string> texts = {}, std::vector<std::string> buttons = {},
           std::string style = {})
        : title(std::move(title)), texts(std::move(texts)), buttons(std::move(buttons)), style(std::move(style))
    {
    }

    std::string title;
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    // An alert's style ("warning", "informational", "critical"); empty for other windows.
    std::string style;
  };

  static NSModalResponse runModal(const std::shared_ptr<NSWindow>& window, Record asked);
  static void stopModal(NSModalResponse code = NSModalResponseStop);
  static void abortModal();
  // The window of the innermost session.
  static std::shared_ptr<NSWindow> modalWindow();
  // Closing the window of a running session stops it.
  static void windowWillClose(const NSWindow& window);
  // A window hidden after its session ended stops being modal.
  static void windowDidHide(const NSWindow& window);
  // Whether a running session refuses the window input and key status: every window
  // but the innermost session's and its child windows (sheets, popovers, child popups).
  static bool blocks(const NSWindow& window);
};
