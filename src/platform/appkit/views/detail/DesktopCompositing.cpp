#include "platform/appkit/views/detail/DesktopCompositing.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace detail {

bool desktopComposites()
{
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection())
    return true; // Wayland and the offscreen platform composite
  xcb_connection_t* connection = x11->connection();
  // A compositing manager owns the selection of the screen it composites.
  static constexpr const char* selection = "_NET_WM_CM_S0";
  const auto atomCookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(selection)), selection);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(xcb_intern_atom_reply(connection, atomCookie, nullptr),
                                                                      &std::free);
  if (!atom)
    return false;
  const auto ownerCookie = xcb_get_selection_owner(connection, atom->atom);
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
  return owner && owner->owner != XCB_NONE;
}

} // namespace detail
