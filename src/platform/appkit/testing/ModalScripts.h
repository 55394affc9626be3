#pragma once

#include "platform/appkit/views/NSModalSession.h"

#include <functional>
#include <string>
#include <vector>

// Scripted answers for modal sessions under test, used in the order queued, and the
// records of what each session asked. A script left unused at the end of a test
// fails it.
class ModalScripts {
public:
  using Script = std::function<void(NSWindow& window)>;

  static void push(Script script);
  static void answer(NSModalResponse code);
  static void pressEscape();
  static void pressReturn();
  // Presses the button of that title in the modal window; none there fails the test.
  static void pressButton(std::string title);
  static void closeWindow();

  static const std::vector<NSModalSession::Record>& records();

  // How a test failure outside a test body is reported; the default aborts.
  static void setFailureReporter(std::function<void(const std::string&)> reporter);
  static void reportFailure(const std::string& message);
};
