#include "platform/appkit/views/NSEvent.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/foundation/TestHooks.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
const NSEvent* current = nullptr;

struct InputState {
  NSPoint pointer; // screen coordinates
  NSEventModifierFlags flags;
};

InputState& inputState()
{
  static auto& state = TestHooks::clearedBeforeEachTest(*new InputState);
  return state;
}
} // namespace

void detail::setCurrentEvent(const NSEvent* event) { current = event; }

void detail::noteDispatched(const NSEvent& event, const NSWindow& window)
{
  inputState().flags = event.modifierFlags();
  if (event.type() != NSEventType::keyDown && event.type() != NSEventType::keyUp) {
    const NSRect frame = window.frame();
    inputState().pointer = {frame.minX() + event.locationInWindow().x, frame.minY() + event.locationInWindow().y};
  }
}

NSPoint NSEvent::mouseLocation()
{
  if (runContext() != RunContext::live || !QGuiApplication::primaryScreen())
    return inputState().pointer;
  QScreen* primary = QGuiApplication::primaryScreen();
  return detail::Geometry::pointerPoint(QCursor::pos(), primary->geometry().height(), primary->devicePixelRatio());
}

NSEventModifierFlags NSEvent::currentModifierFlags()
{
  if (runContext() != RunContext::live || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return inputState().flags;
  return detail::EventTranslation::modifierFlags(QGuiApplication::queryKeyboardModifiers());
}

const NSEvent* NSEvent::currentEvent() { return current; }

double NSEvent::doubleClickInterval() { return NSPlatformSettings::shared().doubleClickInterval(); }

NSEvent NSEvent::mouseEvent(NSEventType type, NSPoint locationInWindow, NSEventModifierFlags flags, double timestamp,
                            const std::shared_ptr<NSWindow>& window, long clickCount, long buttonNumber)
{
  NSEvent event(type);
  event.location_ = locationInWindow;
  event.modifierFlags_ = flags;
  event.timestamp_ = timestamp;
  event.window_ = window;
  event.clickCount_ = clickCount;
  if (buttonNumber < 0) {
    switch (type) {
    case NSEventType::rightMouseDown:
    case NSEventType::rightMouseUp:
    case NSEventType::rightMouseDragged:
      buttonNumber = 1;
      break;
    case NSEventType::otherMouseDown:
    case NSEventType::otherMouseUp:
    case NSEventType::otherMouseDragged:
      buttonNumber = 2;
      break;
    default:
      buttonNumber = 0;
    }
  }
  event.buttonNumber_ = buttonNumber;
  return event;
}

NSEvent NSEvent::keyEvent(NSEventType type, NSEventModifierFlags flags, double timestamp,
                          const std::shared_ptr<NSWindow>& window, std::string characters,
                          std::string charactersIgnoringModifiers, bool isARepeat, std::uint16_t keyCode)
{
  NSEvent event(type);
  event.modifierFlags_ = flags;
  event.timestamp_ = timestamp;
  event.window_ = window;
  event.characters_ = std::move(characters);
  event.charactersIgnoringModifiers_ = std::move(charactersIgnoringModifiers);
  event.isARepeat_ = isARepeat;
  event.keyCode_ = keyCode;
  return event;
}

NSEvent NSEvent::enterExitEvent(NSEventType type, NSPoint locationInWindow, double timestamp,
                                const std::shared_ptr<NSWindow>& window,
                                const std::shared_ptr<NSTrackingArea>& trackingArea)
{
  NSEvent event(type);
  event.location_ = locationInWindow;
  event.timestamp_ = timestamp;
  event.window_ = window;
  event.trackingArea_ = trackingArea;
  return event;
}

NSEvent NSEvent::magnifyEvent(NSPoint locationInWindow, double timestamp, const std::shared_ptr<NSWindow>& window,
                              CGFloat magnification, NSEventPhase phase)
{
  NSEvent event(NSEventType::magnify);
  event.location_ = locationInWindow;
  event.timestamp_ = timestamp;
  event.window_ = window;
  event.magnification_ = magnification;
  event.phase_ = phase;
  return event;
}

NSEvent NSEvent::scrollEvent(NSPoint locationInWindow, double timestamp, const std::shared_ptr<NSWindow>& window,
                             CGFloat scrollingDeltaX, CGFloat scrollingDeltaY, bool hasPreciseScrollingDeltas,
                             NSEventPhase phase, NSEventPhase momentumPhase, NSEventModifierFlags flags)
{
  NSEvent event(NSEventType::scrollWheel);
  event.modifierFlags_ = flags;
  event.location_ = locationInWindow;
  event.timestamp_ = timestamp;
  event.window_ = window;
  event.scrollingDeltaX_ = scrollingDeltaX;
  event.scrollingDeltaY_ = scrollingDeltaY;
  event.precise_ = hasPreciseScrollingDeltas;
  event.phase_ = phase;
  event.momentumPhase_ = momentumPhase;
  return event;
}
