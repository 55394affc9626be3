#include "platform/appkit/views/detail/WindowHost.h"

#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"

#include <QKeyEvent>

namespace detail {

WindowHost::WindowHost(NSWindow& window) : window_(window)
{
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void WindowHost::leaveEvent(QEvent*) { window_.pointerLeft(); }

void WindowHost::keyPressEvent(QKeyEvent* event)
{
  auto window = std::static_pointer_cast<NSWindow>(window_.weak_from_this().lock());
  if (window)
    if (auto translated = EventTranslation::keyEvent(*event, window))
      dispatchEvent(*window, *translated);
  event->accept();
}

void WindowHost::keyReleaseEvent(QKeyEvent* event) { keyPressEvent(event); }

void WindowHost::resizeEvent(QResizeEvent*)
{
  // A resize by the user: the window's frame follows, keeping its top edge.
  const NSRect frame = window_.frame();
  if (frame.width() != width() || frame.height() != height())
    window_.setContentSize({CGFloat(width()), CGFloat(height())});
}

} // namespace detail
