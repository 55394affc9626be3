#include "platform/appkit/app/ScrollViewProxy.h"

#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/layers/detail/PropertyAnimation.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/foundation/UUID.h"

namespace {

// The origin along one axis that brings [low, high] into [visibleLow, visibleLow + length].
// `towardsLow` says which end counts as the leading one (the top of a flipped view).
CGFloat leastScroll(CGFloat low, CGFloat high, CGFloat visibleLow, CGFloat length, bool leadingIsLow)
{
  if (low >= visibleLow && high <= visibleLow + length)
    return visibleLow;
  if (high - low >= length)
    return leadingIsLow ? low : high - length;
  return low < visibleLow ? low : high - length;
}

CGFloat anchored(CGFloat low, CGFloat high, CGFloat length, ScrollAnchor anchor, bool leadingIsLow)
{
  switch (anchor) {
  case ScrollAnchor::center:
    return (low + high) / 2 - length / 2;
  case ScrollAnchor::top:
    return leadingIsLow ? low : high - length;
  case ScrollAnchor::bottom:
    return leadingIsLow ? high - length : low;
  }
  return low;
}

} // namespace

bool ScrollViewProxy::scrollTo(const UUID& id, std::optional<ScrollAnchor> anchor) const
{
  const auto view = Declarative::viewWithID(id);
  return view && scrollTo(*view, anchor);
}

bool ScrollViewProxy::scrollTo(const NSView& view, std::optional<ScrollAnchor> anchor) const
{
  const auto scrollView = scrollView_.lock();
  const auto clip = scrollView ? scrollView->contentView() : nullptr;
  const auto document = clip ? clip->documentView() : nullptr;
  if (!document || (&view != document.get() && !view.isDescendant(document.get())))
    return false;
  const NSRect target = clip->convertFrom(view.bounds(), &view);
  const NSRect visible = clip->bounds();
  const bool topIsLow = clip->isFlipped();
  NSPoint origin = visible.origin;
  if (anchor) {
    origin.x = anchored(target.minX(), target.maxX(), visible.width(), *anchor == ScrollAnchor::center
                                                                           ? ScrollAnchor::center
                                                                           : ScrollAnchor::top, true);
    origin.y = anchored(target.minY(), target.maxY(), visible.height(), *anchor, topIsLow);
  } else {
    origin.x = leastScroll(target.minX(), target.maxX(), visible.minX(), visible.width(), true);
    origin.y = leastScroll(target.minY(), target.maxY(), visible.minY(), visible.height(), topIsLow);
  }
  origin = clip->constrainBoundsRect({origin, visible.size}).origin;
  if (origin.x == visible.origin.x && origin.y == visible.origin.y)
    return true;
  if (detail::insideAnimationGroup())
    clip->animator().setBoundsOrigin(origin);
  else
    clip->scrollTo(origin);
  return true;
}
