#include "platform/appkit/graphics/detail/GraphicsPort.h"

#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtShadow.h"

namespace detail {

GraphicsPort::GraphicsPort(QPainter& painter, bool flipped) : painter_(painter), flipped_(flipped)
{
  states_.push_back({});
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void GraphicsPort::save()
{
  painter_.save();
  states_.push_back(states_.back());
}

void GraphicsPort::restore()
{
  // An unbalanced restore is ignored, as the platform logs and goes on.
  if (states_.size() < 2)
    return;
  states_.pop_back();
  painter_.restore();
}

void GraphicsPort::unwind()
{
  while (states_.size() > 1)
    restore();
}

void GraphicsPort::paint(NSCompositingOperation operation, const std::function<void(QPainter&)>& draw)
{
  if (state().shadow && state().shadow->color.alpha > 0 && operation != NSCompositingOperation::clear)
    paintShadow(*state().shadow, draw);
  painter_.save();
  painter_.setCompositionMode(compositionMode(operation));
  draw(painter_);
  painter_.restore();
}

void GraphicsPort::fillPath(const QPainterPath& path, const CGColor& color, NSCompositingOperation operation)
{
  paint(operation, [&](QPainter& painter) { painter.fillPath(path, qtColor(color)); });
}

void GraphicsPort::paintUpright(NSCompositingOperation operation, const NSRect& rect,
                                const std::function<void(QPainter&, const QRectF&)>& draw)
{
  paint(operation, [&](QPainter& painter) {
    painter.save();
    painter.setTransform(Geometry::uprightTransform(rect, flipped_), true);
    draw(painter, QRectF(0, 0, rect.width(), rect.height()));
    painter.restore();
  });
}

void GraphicsPort::paintShadow(const ShadowStyle& shadow, const std::function<void(QPainter&)>& draw)
{
  QPointF origin;
  QImage image = shadowImage(renderLayerLike(painter_, draw), qtColor(shadow.color), shadow.blurRadius, origin);
  painter_.save();
  painter_.resetTransform();
  // Shadow offsets keep the unflipped sense in every context: a positive height moves
  // the shadow up on screen.
  painter_.drawImage(origin + QPointF(shadow.offset.width, -shadow.offset.height), image);
  painter_.restore();
}

QPainter::CompositionMode compositionMode(NSCompositingOperation operation)
{
  switch (operation) {
  case NSCompositingOperation::clear:
    return QPainter::CompositionMode_Clear;
  case NSCompositingOperation::copy:
    return QPainter::CompositionMode_Source;
  case NSCompositingOperation::sourceOver:
    return QPainter::CompositionMode_SourceOver;
  case NSCompositingOperation::sourceIn:
    return QPainter::CompositionMode_SourceIn;
  case NSCompositingOperation::sourceAtop:
    return QPainter::CompositionMode_SourceAtop;
  case NSCompositingOperation::destinationOut:
    return QPainter::CompositionMode_DestinationOut;
  }
  return QPainter::CompositionMode_SourceOver;
}

QPainterPath rectPath(const NSRect& rect)
{
  QPainterPath path;
  path.addRect(QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()));
  return path;
}

} // namespace detail
