#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class NSTrackingArea;
class NSWindow;

enum class NSEventType : unsigned {
  leftMouseDown = 1,
  leftMouseUp = 2,
  rightMouseDown = 3,
  rightMouseUp = 4,
  mouseMoved = 5,
  leftMouseDragged = 6,
  rightMouseDragged = 7,
  mouseEntered = 8,
  mouseExited = 9,
  keyDown = 10,
  keyUp = 11,
  cursorUpdate = 17,
  scrollWheel = 22,
  magnify = 30,
  otherMouseDown = 25,
  otherMouseUp = 26,
  otherMouseDragged = 27,
};

struct NSEventModifierFlags {
  unsigned long rawValue = 0;

  static const NSEventModifierFlags shift;
  static const NSEventModifierFlags control;
  static const NSEventModifierFlags option;
  static const NSEventModifierFlags command;
  static const NSEventModifierFlags numericPad;

  bool contains(NSEventModifierFlags other) const { return (rawValue & other.rawValue) == other.rawValue; }
  NSEventModifierFlags operator|(NSEventModifierFlags other) const { return {rawValue | other.rawValue}; }
  friend bool operator==(const NSEventModifierFlags&, const NSEventModifierFlags&) = default;
};
inline const NSEventModifierFlags NSEventModifierFlags::shift{1ul << 17};
inline const NSEventModifierFlags NSEventModifierFlags::control{1ul << 18};
inline const NSEventModifierFlags NSEventModifierFlags::option{1ul << 19};
inline const NSEventModifierFlags NSEventModifierFlags::command{1ul << 20};
inline const NSEventModifierFlags NSEventModifierFlags::numericPad{1ul << 21};

enum class NSEventPhase : unsigned {
  none = 0,
  began = 1,
  stationary = 2,
  changed = 4,
  ended = 8,
  cancelled = 16,
  mayBegin = 32,
};

// The platform's virtual key codes, which system code compares.
namespace NSKeyCode {
inline constexpr std::uint16_t equal = 24;
inline constexpr std::uint16_t minus = 27;
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t deleteKey = 51;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t keypadEnter = 76;
inline constexpr std::uint16_t leftArrow = 123;
inline constexpr std::uint16_t rightArrow = 124;
inline constexpr std::uint16_t downArrow = 125;
inline constexpr std::uint16_t upArrow = 126;
} // namespace NSKeyCode

// One input event in AppKit terms. Timestamps come from the main scheduler's clock.
class NSEvent {
public:
  // `buttonNumber` 0 is the left button, 1 the right, 2 the middle, 3 back, 4 forward;
  // a negative one is the type's own (0, 1, or 2 for other-mouse events).
  static NSEvent mouseEvent(NSEventType type, NSPoint locationInWindow, NSEventModifierFlags flags,
                            double timestamp, const std::shared_ptr<NSWindow>& window, long clickCount,
                            long buttonNumber = -1);
  static NSEvent keyEvent(NSEventType type, NSEventModifierFlags flags, double timestamp,
                          const std::shared_ptr<NSWindow>& window, std::string characters,
                          std::string charactersIgnoringModifiers, bool isARepeat, std::uint16_t keyCode);
  static NSEvent enterExitEvent(NSEventType type, NSPoint locationInWindow, double timestamp,
                                const std::shared_ptr<NSWindow>& window,
                                const std::shared_ptr<NSTrackingArea>& trackingArea);
  // Deltas positive towards the top and the left of the content, as on the platform.
  static NSEvent scrollEvent(NSPoint locationInWindow, double timestamp, const std::shared_ptr<NSWindow>& window,
                             CGFloat scrollingDeltaX, CGFloat scrollingDeltaY, bool hasPreciseScrollingDeltas,
                             NSEventPhase phase, NSEventPhase momentumPhase = NSEventPhase::none,
                             NSEventModifierFlags flags = {});
  // A pinch: the magnification to add (a fraction: 0.1 is ten per cent more).
  static NSEvent magnifyEvent(NSPoint locationInWindow, double timestamp, const std::shared_ptr<NSWindow>& window,
                              CGFloat magnification, NSEventPhase phase);

  NSEventType type() const { return type_; }
  std::shared_ptr<NSWindow> window() const { return window_.lock(); }
  NSPoint locationInWindow() const { return location_; }
  double timestamp() const { return timestamp_; }
  long clickCount() const { return clickCount_; }
  long buttonNumber() const { return buttonNumber_; }
  std::uint16_t keyCode() const { return keyCode_; }
  const std::string& characters() const { return characters_; }
  const std::string& charactersIgnoringModifiers() const { return charactersIgnoringModifiers_; }
  bool isARepeat() const { return isARepeat_; }
  NSEventModifierFlags modifierFlags() const { return modifierFlags_; }
  std::shared_ptr<NSTrackingArea> trackingArea() const { return trackingArea_; }
  CGFloat scrollingDeltaX() const { return scrollingDeltaX_; }
  CGFloat scrollingDeltaY() const { return scrollingDeltaY_; }
  bool hasPreciseScrollingDeltas() const { return precise_; }
  // Line-based deltas, as the platform's deltaX/deltaY.
  CGFloat deltaX() const { return precise_ ? scrollingDeltaX_ / 10 : scrollingDeltaX_; }
  CGFloat deltaY() const { return precise_ ? scrollingDeltaY_ / 10 : scrollingDeltaY_; }
  NSEventPhase phase() const { return phase_; }
  NSEventPhase momentumPhase() const { return momentumPhase_; }
  CGFloat magnification() const { return magnification_; }

  // The event being dispatched; none outside dispatch.
  static const NSEvent* currentEvent();
  static double doubleClickInterval();
  // Where the pointer is now, in screen coordinates, and the modifier keys held now:
  // the desktop's answers when running, else those of the last event dispatched. The
  // platform's class member modifierFlags, renamed since C++ cannot overload it with
  // the event's own.
  static NSPoint mouseLocation();
  static NSEventModifierFlags currentModifierFlags();

private:
  explicit NSEvent(NSEventType type) : type_(type) {}

  NSEventType type_;
  std::weak_ptr<NSWindow> window_;
  NSPoint location_;
  double timestamp_ = 0;
  long clickCount_ = 0;
  long buttonNumber_ = 0;
  std::uint16_t keyCode_ = 0;
  std::string characters_;
  std::string charactersIgnoringModifiers_;
  bool isARepeat_ = false;
  NSEventModifierFlags modifierFlags_;
  std::shared_ptr<NSTrackingArea> trackingArea_;
  CGFloat scrollingDeltaX_ = 0;
  CGFloat scrollingDeltaY_ = 0;
  bool precise_ = false;
  NSEventPhase phase_ = NSEventPhase::none;
  NSEventPhase momentumPhase_ = NSEventPhase::none;
  CGFloat magnification_ = 0;
};
