#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSEvent.h"

#include <cstdint>
#include <optional>
#include <string>

class NSView;
class NSWindow;

// Input for tests, dispatched at once through the window as the live path does
// (each event ends a turn). Points are in the view's own coordinates.
class TestEvents {
public:
  // A press and release. Without a count, the click counter decides from the clock,
  // the distance and the double-click interval, as for real input.
  static long click(NSView& view, NSPoint at, std::optional<long> count = std::nullopt,
                    NSEventModifierFlags modifiers = {});
  static long mouseDown(NSView& view, NSPoint at, std::optional<long> count = std::nullopt);
  static void mouseUp(NSView& view, NSPoint at, long count = 1);
  static void rightClick(NSView& view, NSPoint at);
  static void drag(NSView& view, NSPoint from, NSPoint to, int steps = 4);
  static void moveMouse(NSView& view, NSPoint at);
  static void moveMouse(NSWindow& window, NSPoint windowPoint);
  static void leaveWindow(NSWindow& window);
  static void scroll(NSView& view, NSPoint at, NSEventPhase phase, CGFloat deltaX, CGFloat deltaY,
                     bool precise = true, NSEventModifierFlags modifiers = {});
  // A pinch step: began and ended carry no amount, changed adds `magnification`.
  static void magnify(NSView& view, NSPoint at, NSEventPhase phase, CGFloat magnification = 0);
  static void keyDown(NSWindow& window, std::uint16_t keyCode, NSEventModifierFlags modifiers = {},
                      bool isARepeat = false, std::string characters = {});
  static void keyUp(NSWindow& window, std::uint16_t keyCode, NSEventModifierFlags modifiers = {});
  static void pressKey(NSWindow& window, std::uint16_t keyCode, NSEventModifierFlags modifiers = {});
  // Forgets earlier presses, so that the next click counts 1.
  static void resetClickCounter();
};
