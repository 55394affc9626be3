#include "platform/appkit/testing/WindowFaults.h"

#include "platform/appkit/views/detail/WindowFaults.h"

namespace WindowFaults {

void raiseOnNextClose() { detail::WindowFaults::arm(detail::WindowFaults::Call::close); }

void raiseOnNextMakeKeyAndOrderFront() { detail::WindowFaults::arm(detail::WindowFaults::Call::makeKeyAndOrderFront); }

} // namespace WindowFaults
