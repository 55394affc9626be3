#include "platform/appkit/views/detail/EventDispatch.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ApplicationHooks.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <vector>

namespace detail {

namespace {
std::vector<EventFilter>& filters()
{
  static auto* list = new std::vector<EventFilter>;
  return *list;
}

using Monitor = std::function<void(const NSEvent&)>;

std::vector<std::weak_ptr<Monitor>>& monitors()
{
  static auto* list = new std::vector<std::weak_ptr<Monitor>>;
  return *list;
}

// A monitor may add or drop monitors while it runs: each runs from a copy of the list.
void tellMonitors(const NSEvent& event)
{
  std::erase_if(monitors(), [](const auto& monitor) { return monitor.expired(); });
  const auto list = monitors();
  for (const auto& each : list)
    if (const auto monitor = each.lock())
      (*monitor)(event);
}

bool filtered(NSWindow& window, const NSEvent& event)
{
  for (std::size_t i = 0; i < filters().size(); ++i)
    if (filters()[i](window, event))
      return true;
  return false;
}
// A modal session's window is the key window while it runs, and takes the keys meant
// for the windows it blocks: the desktop hands the keyboard to a window that has just
// shown a moment after it was asked, and a key pressed meanwhile reaches the window the
// keyboard was in.
std::shared_ptr<NSWindow> keysTakenFrom(const NSWindow& window, const NSEvent& event)
{
  if (event.type() != NSEventType::keyDown && event.type() != NSEventType::keyUp)
    return nullptr;
  if (!NSModalSession::blocks(window))
    return nullptr;
  auto modal = NSModalSession::modalWindow();
  return modal && modal->isVisible() && !NSModalSession::blocks(*modal) ? modal : nullptr;
}
} // namespace

void addEventFilter(EventFilter filter) { filters().push_back(std::move(filter)); }

void addEventMonitor(const std::shared_ptr<std::function<void(const NSEvent&)>>& observer)
{
  monitors().push_back(observer);
}

namespace {
// The event as the current one while it is on its way, the pointer's place noted.
struct Dispatching {
  Dispatching(NSWindow& window, const NSEvent& event) : outer(NSEvent::currentEvent())
  {
    noteDispatched(event, window);
    setCurrentEvent(&event);
  }
  ~Dispatching() { setCurrentEvent(outer); }
  const NSEvent* outer;
};
} // namespace

bool screenHostedEvent(NSWindow& window, const NSEvent& event)
{
  assertMainThread("NSWindow hosted event");
  bool consumed = false;
  const NSEvent* outer = nullptr;
  {
    Dispatching dispatching(window, event);
    outer = dispatching.outer;
    AccessibleBridge::ChangeWatch watch(window);
    tellMonitors(event);
    consumed = filtered(window, event);
  }
  if (!outer)
    MainScheduler::main().endTurn();
  return consumed;
}

void dispatchEvent(NSWindow& window, const NSEvent& event)
{
  assertMainThread("NSWindow event dispatch");
  if (const auto modal = keysTakenFrom(window, event)) {
    dispatchEvent(*modal, event);
    return;
  }
  const NSEvent* outer = nullptr;
  {
    Dispatching dispatching(window, event);
    outer = dispatching.outer;
    // Every event passes the filters, then the application, on its way to the window;
    // what it changed is told to assistive technologies once it is over.
    AccessibleBridge::ChangeWatch watch(window);
    tellMonitors(event);
    if (!filtered(window, event)) {
      if (const auto& send = ApplicationHooks::sendEvent())
        send(window, event);
      else
        window.sendEvent(event);
    }
  }
  // The event is over by the time layout runs.
  if (!outer)
    MainScheduler::main().endTurn();
}

} // namespace detail
