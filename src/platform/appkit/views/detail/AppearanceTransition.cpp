#include "platform/appkit/views/detail/AppearanceTransition.h"

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"

namespace detail {

AppearanceTransition::AppearanceTransition(const NSView& root, NSWindow* from, NSWindow* to, bool windowOrdering)
{
  if (from == to)
    return;
  const bool leaving = from && (windowOrdering || from->isVisible());
  const bool entering = to && (windowOrdering || to->isVisible());
  // From one window on screen to another: it stays on screen.
  if (leaving == entering)
    return;
  controllers_ = NSViewController::controllersIn(root);
  appearing_ = entering;
  disappearing_ = leaving;
  for (auto& controller : controllers_)
    if (appearing_)
      controller->sendWillAppear();
    else
      controller->sendWillDisappear();
}

AppearanceTransition::~AppearanceTransition() { finish(); }

void AppearanceTransition::finish()
{
  if (finished_)
    return;
  finished_ = true;
  for (auto& controller : controllers_)
    if (appearing_)
      controller->sendDidAppear();
    else if (disappearing_)
      controller->sendDidDisappear();
}

} // namespace detail
