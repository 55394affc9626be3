#pragma once

#include <functional>

class NSEvent;
class NSWindow;

// Where the application object, which lives on a floor above the windows, joins in:
// every event passes through its sendEvent, and it hears of each closed window.
// Without an application, events go straight to their window.
namespace detail::ApplicationHooks {

using SendEvent = std::function<void(NSWindow& window, const NSEvent& event)>;
using WindowDidClose = std::function<void(NSWindow& window)>;

void install(SendEvent sendEvent, WindowDidClose windowDidClose);
const SendEvent& sendEvent();
const WindowDidClose& windowDidClose();

} // namespace detail::ApplicationHooks
