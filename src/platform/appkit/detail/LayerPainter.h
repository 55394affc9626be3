#pragma once

#include "platform/appkit/AppKitTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

class CALayer;
class NSView;

namespace detail {

// Paints the layer model of views: the background and border (rounded by the corner
// radius), sublayers with their shapes, and the shadows of subviews.
class LayerPainter {
public:
  // `rect` is the layer's bounds in the painter's pixels, y down; `flipped` says
  // which of the masked corners lie on top.
  static void paintBackground(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped);
  static void paintBorder(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped);
  static QPainterPath outline(const QRectF& rect, const CALayer& layer, bool flipped);

  // The sublayers of a view's layer, on a painter whose origin is the view's top left.
  static void paintSublayers(QPainter& painter, const CALayer& layer, const NSRect& bounds, bool flipped);

  // The shadows of `view`'s subviews, on a painter whose origin is `view`'s top left.
  // Painted before the subviews' own widgets, since Qt clips those to their rectangles.
  static void paintSubviewShadows(QPainter& painter, const NSView& view);
};

} // namespace detail
