#pragma once

#include "platform/appkit/graphics/CGPath.h"

#include <vector>

namespace detail {

// Shared path construction of CGPath and NSBezierPath, in the path's own coordinates.
void appendRect(std::vector<CGPathElement>& path, const NSRect& rect);
void appendOval(std::vector<CGPathElement>& path, const NSRect& rect);
void appendRoundedRect(std::vector<CGPathElement>& path, const NSRect& rect, CGFloat xRadius, CGFloat yRadius);
// Angles in radians, counter-clockwise from +x in a y-up space; `clockwise` reverses
// the sweep. Lines to the arc's start when the path has a current point, else moves.
void appendArc(std::vector<CGPathElement>& path, NSPoint center, CGFloat radius, CGFloat startAngle,
               CGFloat endAngle, bool clockwise);
// The signed sweep from start to end in the given direction; a full turn when the
// angles differ by a whole number of turns (but are not equal).
CGFloat arcSweep(CGFloat startAngle, CGFloat endAngle, bool clockwise);
bool hasCurrentPoint(const std::vector<CGPathElement>& path);
void transformPoints(std::vector<CGPathElement>& path, const CGAffineTransform& transform);

} // namespace detail
