#pragma once

#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <optional>
#include <vector>

namespace detail {

struct ShadowStyle {
  CGColor color;
  NSSize offset;
  CGFloat blurRadius = 0;
};

struct GraphicsStateValues {
  CGColor fill;
  CGColor stroke;
  std::optional<ShadowStyle> shadow;
  NSCompositingOperation compositingOperation = NSCompositingOperation::sourceOver;
  NSImageInterpolation imageInterpolation = NSImageInterpolation::automatic;
  CGFloat lineWidth = 1;
};

// The painter behind a graphics context plus the kit's own state (colours, shadow,
// compositing). Every drawing function of the kit paints through it.
class GraphicsPort {
public:
  GraphicsPort(QPainter& painter, bool flipped);

  QPainter& painter() { return painter_; }
  bool isFlipped() const { return flipped_; }
  GraphicsStateValues& state() { return states_.back(); }

  void save();
  void restore();
  // Restores every state still saved, so a paint that forgot a restore cannot leak.
  void unwind();

  // Paints `draw` with the current shadow under it and `operation` in force.
  void paint(NSCompositingOperation operation, const std::function<void(QPainter&)>& draw);
  void fillPath(const QPainterPath& path, const CGColor& color, NSCompositingOperation operation);

  // Paints `draw` like paint(), under a local transform in which `rect` (in the
  // context's coordinates) is the upright rectangle handed over, so text and images
  // are never mirrored in unflipped contexts.
  void paintUpright(NSCompositingOperation operation, const NSRect& rect,
                    const std::function<void(QPainter&, const QRectF&)>& draw);

private:
  void paintShadow(const ShadowStyle& shadow, const std::function<void(QPainter&)>& draw);

  QPainter& painter_;
  bool flipped_;
  std::vector<GraphicsStateValues> states_;
};

QPainter::CompositionMode compositionMode(NSCompositingOperation operation);
QPainterPath rectPath(const NSRect& rect);

} // namespace detail
