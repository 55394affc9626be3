#pragma once

#include "platform/foundation/URL.h"

#include <string>
#include <vector>

// What the user does in open panels under test, used in the order queued, and the
// records of what each panel offered. A panel with no script fails the test, and so
// does a script left unused at the end of a test.
class OpenPanelScripts {
public:
  struct Record {
    bool allowsMultipleSelection = false;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    std::vector<std::string> allowedContentTypes;
    bool hasDelegate = false;
    // runModal(), as against begin(completionHandler:).
    bool modal = false;
  };

  // The user chooses the items and presses Open. Items the panel would not let them
  // choose are left out (with none left the panel answers Cancel); choosing several
  // in a panel that allows one fails the test.
  static void choose(std::vector<URL> urls);
  static void cancel();

  static const std::vector<Record>& records();
};
