#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <functional>
#include <memory>
#include <optional>

class NSMenu;
class NSMenuItem;
class NSView;

// Showing a menu until the user chooses an item or dismisses it. Live the menu is a
// desktop popup run in a nested loop (the main queue and timers go on inside); under
// test nothing is shown and the installed answers choose. The menu is validated
// before it shows and each submenu before it opens, so items filled in by a validator
// are there to be chosen.
namespace detail::MenuTracking {

struct Request {
  NSMenu& menu;
  // What the menu is shown for; none for a menu placed on the screen.
  NSView* view = nullptr;
  // In the view's coordinates, else the screen's: the menu's top left.
  NSPoint location;
  const NSMenuItem* positioning = nullptr;
};

// The item chosen; none when the menu was dismissed.
std::shared_ptr<NSMenuItem> run(const Request& request);
// While a menu shows.
bool isTracking();

// Test side: an answer picks an item of the (validated) menu, or none to dismiss.
using Answer = std::function<std::shared_ptr<NSMenuItem>(NSMenu& menu)>;
using Source = std::function<std::optional<Answer>(const Request& request)>;
// Without a source, or when it has no answer, a menu under test is dismissed.
void installAnswers(Source source);

} // namespace detail::MenuTracking
