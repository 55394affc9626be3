#pragma once

class NSEvent;
class NSWindow;

namespace detail {

// Sends an event to its window with it as the current event, then ends the
// scheduler's turn so that layout and display follow at once.
void dispatchEvent(NSWindow& window, const NSEvent& event);
void setCurrentEvent(const NSEvent* event);
// Keeps the pointer's place and the modifiers for NSEvent's class members.
void noteDispatched(const NSEvent& event, const NSWindow& window);

} // namespace detail
