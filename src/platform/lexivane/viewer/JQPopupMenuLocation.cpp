#include "platform/lexivane/viewer/JQPopupMenuLocation.h"

#include "platform/appkit/views/NSView.h"

#include <utility>

JQPopupMenuLocation::JQPopupMenuLocation(const std::shared_ptr<NSView>& view, NSRect targetRect,
                                         std::function<void()> dismissed)
    : view_(view), targetRect_(targetRect), dismissed_(std::move(dismissed))
{
}

CGFloat JQPopupMenuLocation::topOf(NSRect rect, const NSView* view)
{
  if (!view || view->isFlipped())
    return rect.minY();
  return view->bounds().height() - rect.maxY();
}

void JQPopupMenuLocation::popupWasDismissed()
{
  if (wasDismissed_)
    return;
  wasDismissed_ = true;
  menuIsVisible_ = false;
  if (auto dismissed = std::exchange(dismissed_, nullptr))
    dismissed();
}
