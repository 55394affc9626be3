#include "core/mac/ui/scroll/ClipViews.h"

#include <cmath>

NSRect CenteringClipView::constrainBoundsRect(NSRect proposedBounds) const
{
  NSRect rect = NSClipView::constrainBoundsRect(proposedBounds);
  if (auto document = documentView()) {
    const NSRect frame = document->frame();
    if (proposedBounds.width() > frame.width())
      rect.origin.x = std::floor((proposedBounds.width() - frame.width()) * -0.5);
    if (proposedBounds.height() > frame.height())
      rect.origin.y = std::floor((proposedBounds.height() - frame.height()) * -0.5);
  }
  return rect;
}
