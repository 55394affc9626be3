#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class NSView;

// Scripted answers for menus shown under test (context menus, pop-up buttons, combo
// box lists), used in the order queued, and records of what each menu offered once
// validated. A menu with no script queued is dismissed. A script left unused at the
// end of a test fails it, as does choosing an item that is missing, hidden or
// disabled (the menu is then dismissed).
class MenuScripts {
public:
  struct Item {
    std::string title;
    bool enabled = true;
    bool hidden = false;
    NSControlStateValue state = NSControlStateValue::off;
    bool separator = false;
    bool hasSubmenu = false;
  };
  struct Record {
    std::string menuTitle;
    std::vector<Item> items;
    // What the menu was shown for, and where (in its coordinates).
    std::weak_ptr<NSView> view;
    NSPoint location;
  };

  // Chooses the item of that title.
  static void choose(std::string title);
  // Through submenus: {"Go To", "Chapter 2"}. Each submenu validates as it opens.
  static void choose(std::vector<std::string> path);
  // A braced path picks this one (a braced pair of texts would otherwise also make a
  // std::string from two pointers).
  static void choose(std::initializer_list<std::string> path) { choose(std::vector<std::string>(path)); }
  static void dismiss();

  static const std::vector<Record>& records();
  // The titles the last menu showed (hidden items left out).
  static std::vector<std::string> lastTitles();
};
