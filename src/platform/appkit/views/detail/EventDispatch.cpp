#include "platform/appkit/views/detail/EventDispatch.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ApplicationHooks.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

namespace detail {

void dispatchEvent(NSWindow& window, const NSEvent& event)
{
  assertMainThread("NSWindow event dispatch");
  const NSEvent* outer = NSEvent::currentEvent();
  noteDispatched(event, window);
  setCurrentEvent(&event);
  {
    struct Restore {
      const NSEvent* outer;
      ~Restore() { setCurrentEvent(outer); }
    } restore{outer};
    // Every event passes through the application first.
    if (const auto& send = ApplicationHooks::sendEvent())
      send(window, event);
    else
      window.sendEvent(event);
  }
  // The event is over by the time layout runs.
  if (!outer)
    MainScheduler::main().endTurn();
}

} // namespace detail
