#pragma once

namespace detail {

// Whether the desktop composites windows, so that the see-through parts of a window
// show what lies behind it. Without that (an X11 desktop with no compositing manager)
// they show black, and a window shapes itself instead.
bool desktopComposites();

} // namespace detail
