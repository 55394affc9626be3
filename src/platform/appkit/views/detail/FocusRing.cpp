#include "platform/appkit/views/detail/FocusRing.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/PaintContext.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ViewWidget.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace detail {

namespace {

constexpr int ringWidth = 3;
constexpr int margin = ringWidth + 1;

} // namespace

bool FocusRing::isShown(const NSView& view)
{
  if (view.focusRingType() == NSFocusRingType::none || view.isHiddenOrHasHiddenAncestor())
    return false;
  auto window = view.window();
  if (!window || !window->isKeyWindow() || window->firstResponder().get() != &view)
    return false;
  return !view.focusRingMaskBounds().isEmpty();
}

void FocusRing::paint(QPainter& painter, NSView& view, const QRegion& clip)
{
  const NSRect bounds = view.bounds();
  const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // Only the part being painted, and the ring's width around it: a view may be far
  // taller than what shows of it (a long table in a scroll view).
  const QRect whole(-margin, -margin, int(std::ceil(bounds.width())) + 2 * margin,
                    int(std::ceil(bounds.height())) + 2 * margin);
  const int pad = int(std::ceil(ringWidth)) + 1;
  const NSRect visible = view.visibleRect();
  const QRect shown(int(std::floor(visible.minX() - bounds.minX())),
                    int(std::floor(view.isFlipped() ? visible.minY() - bounds.minY() : bounds.maxY() - visible.maxY())),
                    int(std::ceil(visible.width())), int(std::ceil(visible.height())));
  const QRect area = whole.intersected(clip.boundingRect().adjusted(-pad, -pad, pad, pad))
                         .intersected(shown.adjusted(-margin - pad, -margin - pad, margin + pad, margin + pad));
  if (clip.isEmpty() || area.isEmpty())
    return;
  QImage mask(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
  mask.setDevicePixelRatio(scale);
  mask.fill(Qt::transparent);
  {
    QPainter maskPainter(&mask);
    maskPainter.translate(-area.x(), -area.y());
    PaintContext context(maskPainter, bounds, view.isFlipped(), view.effectiveAppearance());
    view.drawFocusRingMask();
  }
  // The ring is the mask grown by its width in every direction, less the mask.
  QImage ring(mask.size(), QImage::Format_ARGB32_Premultiplied);
  ring.setDevicePixelRatio(scale);
  ring.fill(Qt::transparent);
  {
    QPainter ringPainter(&ring);
    const int radius = int(std::lround(ringWidth * scale));
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius)
          ringPainter.drawImage(QPointF(dx / scale, dy / scale), mask);
    ringPainter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    ringPainter.drawImage(QPoint(0, 0), mask);
    AppearanceScope scope(view.effectiveAppearance());
    CGColor accent = NSColor::controlAccentColor()->cgColor();
    accent.alpha *= 0.5;
    ringPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    ringPainter.fillRect(QRect(QPoint(0, 0), ring.size()), qtColor(accent));
  }
  painter.save();
  painter.setClipRegion(clip, Qt::IntersectClip);
  painter.drawImage(QPointF(area.topLeft()), ring);
  painter.restore();
}

} // namespace detail
