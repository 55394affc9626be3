#include "core/mac/ui/views/ClickRule.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"

bool viewContainsWindowPoint(const NSView& view, NSPoint point)
{
  const NSPoint local = view.convertFrom(point, nullptr);
  return local.x >= 0 && local.x <= view.frame().width() && local.y >= 0 && local.y <= view.frame().height();
}

void applyClickRule(NSView& view, const NSEvent& event, bool inside, const std::function<void()>& doubleClick)
{
  if (!inside)
    return;
  switch (event.clickCount()) {
  case 1:
    NSObject::perform(view.shared_from_this(), "takeAction", NSEvent::doubleClickInterval());
    break;
  case 2:
    NSObject::cancelPreviousPerformRequests(&view);
    doubleClick();
    break;
  default:
    break;
  }
}
