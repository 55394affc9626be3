#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

class NSObject;

// The action chain as the floors below the application reach it. The application
// installs its targetForAction; until it exists, the chain is the windows' part.
namespace detail::ActionChain {

// Who asks: a menu item reaches no window that a modal session blocks, as on the
// platform, where an item that only a window behind the session answers is disabled
// while it runs (Quit under an alert that prevents termination); controls reach both.
enum class Asker { control, menu };

// The key window's first responder up through its next responders (from its content
// view when the window is its own first responder), then the key window's delegate; the
// same for the main window when it is another (for a menu, unless a modal session
// blocks it). Objects already in `seen` are skipped (and everything asked is added), so
// that a loop in the chain ends the walk.
std::shared_ptr<NSObject> windowsTarget(const std::string& action, std::unordered_set<const NSObject*>& seen,
                                        Asker asker = Asker::control);

// The menus' chain, which the application installs.
using Resolver = std::function<std::shared_ptr<NSObject>(const std::string& action, const std::shared_ptr<NSObject>& to)>;
void install(Resolver resolver);

// A menu item's target: with `to`, that object when it answers the action; otherwise
// the first object of the menus' chain that does.
std::shared_ptr<NSObject> target(const std::string& action, const std::shared_ptr<NSObject>& to);
// Performs the action at target(action, to); false when nothing answers it.
bool send(const std::string& action, const std::shared_ptr<NSObject>& to, const std::any& from);

} // namespace detail::ActionChain
