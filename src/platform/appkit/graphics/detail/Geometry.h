#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace detail {

// The one place where AppKit coordinates (origin bottom left, y up, unless a view is
// flipped) meet Qt's (origin top left, y down).
class Geometry {
public:
  // A view's frame, in its superview's coordinates, as its widget's geometry inside
  // the superview's widget.
  static QRectF widgetRect(const NSRect& frame, const NSRect& superviewBounds, bool superviewFlipped);
  // Whole pixels, rounding edges so that neighbours neither overlap nor leave gaps.
  static QRect pixelRect(const QRectF& rect);
  // A point in a widget of the given height, as a point in the view's own coordinates.
  static NSPoint viewPoint(QPointF widgetPoint, const NSRect& bounds, bool flipped);
  static QPointF widgetPoint(NSPoint viewPoint, const NSRect& bounds, bool flipped);
  // Screen rectangles: AppKit's y grows up from the bottom of the primary screen.
  static NSRect screenRect(const QRectF& qtRect, CGFloat primaryScreenHeight);
  static QRectF qtScreenRect(const NSRect& rect, CGFloat primaryScreenHeight);
};

} // namespace detail
