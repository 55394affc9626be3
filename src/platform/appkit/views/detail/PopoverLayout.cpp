#include "platform/appkit/views/detail/PopoverLayout.h"

#include "platform/appkit/views/NSPopover.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace detail::PopoverLayout {

namespace {

// How far the bubble reaches past the anchor's side before it leaves the screen;
// negative when it does not fit.
CGFloat room(Side side, NSRect anchor, NSSize content, NSRect visible)
{
  switch (side) {
  case Side::above:
    return visible.maxY() - (anchor.maxY() + arrowLength + content.height);
  case Side::below:
    return (anchor.minY() - arrowLength - content.height) - visible.minY();
  case Side::right:
    return visible.maxX() - (anchor.maxX() + arrowLength + content.width);
  case Side::left:
    return (anchor.minX() - arrowLength - content.width) - visible.minX();
  }
  return 0;
}

// A start along one axis that keeps [start, start + length] inside [low, high] where
// it can; a bubble longer than the range starts at its low end.
CGFloat keepInside(CGFloat start, CGFloat length, CGFloat low, CGFloat high)
{
  if (length >= high - low)
    return low;
  return std::clamp(start, low, high - length);
}

// The range the bubble stays in across the arrow's axis: the screen's, narrowed to the
// window's (when there is one) where the bubble fits in both.
std::pair<CGFloat, CGFloat> across(CGFloat screenLow, CGFloat screenHigh, CGFloat windowLow, CGFloat windowHigh,
                                   CGFloat length)
{
  if (windowHigh <= windowLow)
    return {screenLow, screenHigh};
  const CGFloat low = std::max(screenLow, windowLow);
  const CGFloat high = std::min(screenHigh, windowHigh);
  if (high - low < length)
    return {screenLow, screenHigh};
  return {low, high};
}

// The arrow's middle, kept off the rounded corners.
CGFloat arrowAt(CGFloat wanted, CGFloat length)
{
  const CGFloat low = cornerRadius + arrowBase / 2;
  const CGFloat high = length - cornerRadius - arrowBase / 2;
  if (high < low)
    return length / 2;
  return std::clamp(wanted, low, high);
}

} // namespace

Side sideOf(NSRectEdge edge, bool flipped)
{
  switch (edge) {
  case NSRectEdge::minX:
    return Side::left;
  case NSRectEdge::maxX:
    return Side::right;
  case NSRectEdge::minY:
    return flipped ? Side::above : Side::below;
  case NSRectEdge::maxY:
    return flipped ? Side::below : Side::above;
  }
  return Side::left;
}

Side opposite(Side side)
{
  switch (side) {
  case Side::left:
    return Side::right;
  case Side::right:
    return Side::left;
  case Side::above:
    return Side::below;
  case Side::below:
    return Side::above;
  }
  return side;
}

Result compute(NSRect anchor, Side preferred, NSSize content, NSRect visible, bool mayChangeSide, NSRect window)
{
  Result result;
  const CGFloat preferredRoom = room(preferred, anchor, content, visible);
  const CGFloat oppositeRoom = room(opposite(preferred), anchor, content, visible);
  const bool keep = !mayChangeSide || preferredRoom >= 0 || preferredRoom >= oppositeRoom;
  result.side = keep ? preferred : opposite(preferred);

  const CGFloat w = content.width;
  const CGFloat h = content.height;
  switch (result.side) {
  case Side::above:
  case Side::below: {
    const CGFloat tipX = anchor.midX();
    const auto [low, high] = across(visible.minX(), visible.maxX(), window.minX(), window.maxX(), w);
    const CGFloat x = std::round(keepInside(tipX - w / 2, w, low, high));
    const bool above = result.side == Side::above;
    const CGFloat tipY = std::round(above ? anchor.maxY() : anchor.minY());
    result.frame = {x, above ? tipY : tipY - h - arrowLength, w, h + arrowLength};
    result.body = {0, above ? arrowLength : 0, w, h};
    result.arrowPosition = arrowAt(tipX - x, w);
    break;
  }
  case Side::left:
  case Side::right: {
    const CGFloat tipY = anchor.midY();
    const auto [low, high] = across(visible.minY(), visible.maxY(), window.minY(), window.maxY(), h);
    const CGFloat y = std::round(keepInside(tipY - h / 2, h, low, high));
    const bool right = result.side == Side::right;
    const CGFloat tipX = std::round(right ? anchor.maxX() : anchor.minX());
    result.frame = {right ? tipX : tipX - w - arrowLength, y, w + arrowLength, h};
    result.body = {right ? arrowLength : 0, 0, w, h};
    result.arrowPosition = arrowAt(tipY - y, h);
    break;
  }
  }
  return result;
}

} // namespace detail::PopoverLayout
