#pragma once

#include <functional>

class NSEvent;
class NSWindow;

namespace detail {

// Sends an event to its window with it as the current event, then ends the
// scheduler's turn so that layout and display follow at once.
void dispatchEvent(NSWindow& window, const NSEvent& event);
void setCurrentEvent(const NSEvent* event);
// Keeps the pointer's place and the modifiers for NSEvent's class members.
void noteDispatched(const NSEvent& event, const NSWindow& window);

// Sees every event before its window does, with the event as the current one; an
// answer of true consumes it. Popovers close on a click outside them, and sheets hold
// back the input of the window they are attached to, this way.
using EventFilter = std::function<bool(NSWindow& window, const NSEvent& event)>;
void addEventFilter(EventFilter filter);

// Sees every event before the filters, while the observer is kept elsewhere.
void addEventMonitor(const std::shared_ptr<std::function<void(const NSEvent&)>>& observer);
// An event that Qt delivers straight to a native widget a view hosts (a press in a web
// page or the book's page), which no window dispatches: the monitors and the filters see
// it as they see the window's own, so a press there closes the transient popovers as a
// press anywhere else in the window. True when a filter consumed it: the widget is then
// not to take it.
bool screenHostedEvent(NSWindow& window, const NSEvent& event);

} // namespace detail
