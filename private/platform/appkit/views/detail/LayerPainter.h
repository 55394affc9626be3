#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QRectF>

class CALayer;
class NSView;

namespace detail {

// Paints the layer model of views: the background and border (rounded by the corner
// radius), sublayers with their shapes, and what subviews paint outside their rectangles.
class LayerPainter {
public:
  // `rect` is the layer's bounds in the painter's pixels, y down; `flipped` says
  // which of the masked corners lie on top.
  static void paintBackground(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped);
  static void paintBorder(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped);
  static QPainterPath outline(const QRectF& rect, const CALayer& layer, bool flipped);

  // The sublayers of a view's layer, on a painter whose origin is the view's top left.
  static void paintSublayers(QPainter& painter, const CALayer& layer, const NSRect& bounds, bool flipped);

  // What `view`'s subviews paint outside their own rectangles: their shadows and the
  // parts of their sublayers that reach past their bounds. On a painter whose origin is
  // `view`'s top left, before the subviews' own widgets, which Qt clips.
  static void paintSubviewOverhangs(QPainter& painter, const NSView& view);
  // The same for one subview, and what it may reach, in its superview's widget
  // coordinates: a shadow as far as it spreads, even past the superview's rectangle;
  // sublayers that may reach anywhere, the superview's rectangle.
  static void paintOverhangOf(QPainter& painter, NSView& subview);
  static QRect overhangRect(NSView& subview);
};

} // namespace detail
