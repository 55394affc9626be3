#include "core/mac/ui/views/ScrollWheelView.h"

#include "platform/appkit/views/NSEvent.h"

void ScrollWheelView::scrollWheel(const NSEvent& event)
{
  if (event.phase() != NSEventPhase::began)
    return;
  if (event.scrollingDeltaX() < 0 || event.scrollingDeltaY() < 0)
    onScrollRight_.send();
  else
    onScrollLeft_.send();
}

bool ScrollWheelView::wantsScrollEventsForSwipeTracking(NSEventGestureAxis axis) const
{
  return axis == NSEventGestureAxis::horizontal;
}
