#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <functional>

namespace detail {

// What `draw` paints on `painter`'s device, painted alone into a transparent image of
// the device's size with the same transform and clip.
QImage renderLayerLike(QPainter& painter, const std::function<void(QPainter&)>& draw);

// A shadow of `layer`: its coverage in `color`, blurred by `blurRadius` points, made for
// the part of the layer that has coverage (a null image when none has). `origin`
// receives where the shadow's top left corner goes (in device-independent pixels) when
// the layer sits at (0, 0).
QImage shadowImage(const QImage& layer, const QColor& color, double blurRadius, QPointF& origin);

} // namespace detail
