#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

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
  // A pointer position on a y-down surface `height` points high (a window's host), as
  // a point of the y-up coordinates over it: the centre of the device pixel under the
  // pointer, so that a press in the top or the bottom row of a view lies inside it,
  // flipped or not, and a view one pixel high can be hit.
  static NSPoint pointerPoint(QPointF position, qreal height, qreal devicePixelRatio);
  // The inverse, for events the kit hands to Qt widgets itself.
  static QPointF pointerPosition(NSPoint point, qreal height, qreal devicePixelRatio);
  // y-up drawing on a y-down surface `height` high.
  static QTransform flipTransform(qreal height);
  // A view's own coordinates (its bounds, flipped or not) on its widget's pixels.
  static QTransform viewTransform(const NSRect& bounds, bool flipped);
  // A y-down rectangle the size of `rect` placed upright at `rect` of a context,
  // flipped or not: text and images drawn into it are never mirrored.
  static QTransform uprightTransform(const NSRect& rect, bool contextFlipped);
  // A rectangle of an image in its points (origin at the bottom left) as the pixels of
  // its bitmap.
  static QRectF imagePixelRect(const NSRect& from, NSSize imageSize, QSize pixels);
  // Screen rectangles: AppKit's y grows up from the bottom of the primary screen.
  static NSRect screenRect(const QRectF& qtRect, CGFloat primaryScreenHeight);
  static QRectF qtScreenRect(const NSRect& rect, CGFloat primaryScreenHeight);
};

} // namespace detail
