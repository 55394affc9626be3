#include "platform/appkit/views/detail/ApplicationHooks.h"

namespace detail::ApplicationHooks {

namespace {
SendEvent& sendSlot()
{
  static SendEvent slot;
  return slot;
}
WindowDidClose& closeSlot()
{
  static WindowDidClose slot;
  return slot;
}
} // namespace

void install(SendEvent sendEvent, WindowDidClose windowDidClose)
{
  sendSlot() = std::move(sendEvent);
  closeSlot() = std::move(windowDidClose);
}

const SendEvent& sendEvent() { return sendSlot(); }
const WindowDidClose& windowDidClose() { return closeSlot(); }

} // namespace detail::ApplicationHooks
