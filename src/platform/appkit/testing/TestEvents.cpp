#include "platform/appkit/testing/TestEvents.h"

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ClickCounter.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestHooks.h"

namespace {

detail::ClickCounter& counter()
{
  static auto& value =
      TestHooks::clearedBeforeEachTest(*new detail::ClickCounter, [](detail::ClickCounter& c) { c.reset(); });
  return value;
}

std::shared_ptr<NSWindow> windowOf(const NSView& view)
{
  auto window = view.window();
  if (!window)
    fatalError("test event for a view outside any window");
  return window;
}

std::shared_ptr<NSWindow> shared(NSWindow& window)
{
  return std::static_pointer_cast<NSWindow>(window.weak_from_this().lock());
}

double now() { return MainScheduler::main().now(); }

void send(NSWindow& window, const NSEvent& event) { detail::dispatchEvent(window, event); }

} // namespace

long TestEvents::mouseDown(NSView& view, NSPoint at, std::optional<long> count)
{
  auto window = windowOf(view);
  const NSPoint point = view.convertTo(at, nullptr);
  const long clicks = count ? *count : counter().press(1, point, now(), NSEvent::doubleClickInterval());
  send(*window, NSEvent::mouseEvent(NSEventType::leftMouseDown, point, {}, now(), window, clicks));
  return clicks;
}

void TestEvents::mouseUp(NSView& view, NSPoint at, long count)
{
  auto window = windowOf(view);
  const NSPoint point = view.convertTo(at, nullptr);
  send(*window, NSEvent::mouseEvent(NSEventType::leftMouseUp, point, {}, now(), window, count));
}

long TestEvents::click(NSView& view, NSPoint at, std::optional<long> count, NSEventModifierFlags modifiers)
{
  auto window = windowOf(view);
  const NSPoint point = view.convertTo(at, nullptr);
  const long clicks = count ? *count : counter().press(1, point, now(), NSEvent::doubleClickInterval());
  send(*window, NSEvent::mouseEvent(NSEventType::leftMouseDown, point, modifiers, now(), window, clicks));
  send(*window, NSEvent::mouseEvent(NSEventType::leftMouseUp, point, modifiers, now(), window, clicks));
  return clicks;
}

void TestEvents::rightClick(NSView& view, NSPoint at)
{
  auto window = windowOf(view);
  const NSPoint point = view.convertTo(at, nullptr);
  send(*window, NSEvent::mouseEvent(NSEventType::rightMouseDown, point, {}, now(), window, 1));
  send(*window, NSEvent::mouseEvent(NSEventType::rightMouseUp, point, {}, now(), window, 1));
}

void TestEvents::drag(NSView& view, NSPoint from, NSPoint to, int steps)
{
  auto window = windowOf(view);
  mouseDown(view, from, 1);
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps;
    const NSPoint p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    send(*window, NSEvent::mouseEvent(NSEventType::leftMouseDragged, view.convertTo(p, nullptr), {}, now(), window, 1));
  }
  mouseUp(view, to, 1);
}

void TestEvents::moveMouse(NSView& view, NSPoint at) { moveMouse(*windowOf(view), view.convertTo(at, nullptr)); }

void TestEvents::moveMouse(NSWindow& window, NSPoint windowPoint)
{
  send(window, NSEvent::mouseEvent(NSEventType::mouseMoved, windowPoint, {}, now(), shared(window), 0));
}

void TestEvents::leaveWindow(NSWindow& window)
{
  window.pointerLeft();
  MainScheduler::main().endTurn();
}

void TestEvents::scroll(NSView& view, NSPoint at, NSEventPhase phase, CGFloat deltaX, CGFloat deltaY, bool precise,
                        NSEventModifierFlags modifiers)
{
  auto window = windowOf(view);
  send(*window, NSEvent::scrollEvent(view.convertTo(at, nullptr), now(), window, deltaX, deltaY, precise, phase,
                                     NSEventPhase::none, modifiers));
}

void TestEvents::magnify(NSView& view, NSPoint at, NSEventPhase phase, CGFloat magnification)
{
  auto window = windowOf(view);
  send(*window, NSEvent::magnifyEvent(view.convertTo(at, nullptr), now(), window, magnification, phase));
}

void TestEvents::keyDown(NSWindow& window, std::uint16_t keyCode, NSEventModifierFlags modifiers, bool isARepeat,
                         std::string characters)
{
  send(window, NSEvent::keyEvent(NSEventType::keyDown, modifiers, now(), shared(window), characters, characters,
                                 isARepeat, keyCode));
}

void TestEvents::keyUp(NSWindow& window, std::uint16_t keyCode, NSEventModifierFlags modifiers)
{
  send(window, NSEvent::keyEvent(NSEventType::keyUp, modifiers, now(), shared(window), {}, {}, false, keyCode));
}

void TestEvents::pressKey(NSWindow& window, std::uint16_t keyCode, NSEventModifierFlags modifiers)
{
  keyDown(window, keyCode, modifiers);
  keyUp(window, keyCode, modifiers);
}

void TestEvents::resetClickCounter() { counter().reset(); }
