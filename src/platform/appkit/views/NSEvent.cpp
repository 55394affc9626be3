#include "platform/appkit/views/NSEvent.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"

namespace {
const NSEvent* current = nullptr;
}

void detail::setCurrentEvent(const NSEvent* event) { current = event; }

const NSEvent* NSEvent::currentEvent() { return current; }

double NSEvent::doubleClickInterval() { return NSPlatformSettings::shared().doubleClickInterval(); }

NSEvent NSEvent::mouseEvent(NSEventType type, NSPoint locationInWindow, NSEventModifierFlags flags, double timestamp,
                            const std::shared_ptr<NSWindow>& window, long clickCount)
{
  NSEvent event(type);
  event.location_ = locationInWindow;
  event.modifierFlags_ = flags;
  event.timestamp_ = timestamp;
  event.window_ = window;
  event.clickCount_ = clickCount;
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

NSEvent NSEvent::scrollEvent(NSPoint locationInWindow, double timestamp, const std::shared_ptr<NSWindow>& window,
                             CGFloat scrollingDeltaX, CGFloat scrollingDeltaY, bool hasPreciseScrollingDeltas,
                             NSEventPhase phase, NSEventPhase momentumPhase)
{
  NSEvent event(NSEventType::scrollWheel);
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
