#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

enum class NSRectEdge : unsigned;

// Where a popover's bubble goes: on which side of its anchor, how far along the
// screen, and where along the bubble the arrow sits. Pure geometry in screen
// coordinates (origin bottom left, y up).
namespace detail::PopoverLayout {

inline constexpr CGFloat arrowLength = 12;
inline constexpr CGFloat arrowBase = 24;
inline constexpr CGFloat cornerRadius = 8;

// The side of the anchor on which the bubble lies, as the user sees it.
enum class Side { left, below, right, above };

struct Result {
  // The bubble and its arrow, on screen.
  NSRect frame;
  // The bubble without the arrow, in the frame's own coordinates.
  NSRect body;
  Side side = Side::above;
  // Where the arrow's middle meets the body: an x for bubbles above or below the
  // anchor, a y for those beside it, in the frame's own coordinates.
  CGFloat arrowPosition = 0;
};

// The side an edge names on screen: maxY lies above the rectangle of an unflipped
// view and below that of a flipped one.
Side sideOf(NSRectEdge edge, bool flipped);
Side opposite(Side side);

// The preferred side when the screen's visible frame has room there, else the
// opposite one when it has room, else the side with more room; without
// mayChangeSide, always the preferred one. Across that axis the bubble centres on the
// anchor and then stays within the visible frame, and within the anchor's window
// (when given) where it fits there; the arrow stays on the straight part of the body's
// edge.
Result compute(NSRect anchor, Side preferred, NSSize content, NSRect visibleFrame, bool mayChangeSide = true,
               NSRect window = NSZeroRect);

} // namespace detail::PopoverLayout
