#include "platform/appkit/views/detail/FocusRing.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/PaintContext.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ViewWidget.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

namespace detail {

namespace {

constexpr int ringWidth = 3;
constexpr int margin = ringWidth + 1;

double relativeLuminance(const CGColor& c)
{
  const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(const CGColor& a, const CGColor& b)
{
  const double x = relativeLuminance(a), y = relativeLuminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colour the ring stands on: the nearest opaque layer ground above the view.
std::optional<CGColor> groundBehind(const NSView& view)
{
  for (auto above = view.superview(); above; above = above->superview())
    if (auto layer = above->layer())
      if (auto ground = layer->backgroundColor(); ground && ground->alpha > 0.9)
        return ground;
  return std::nullopt;
}

// The accent at half opacity, unless it would melt into its ground (a button on a
// blue bar): then white or black, whichever stands out more.
CGColor ringColor(const NSView& view)
{
  CGColor accent = NSColor::controlAccentColor()->cgColor();
  accent.alpha *= 0.5;
  const auto ground = groundBehind(view);
  if (!ground)
    return accent;
  const double a = accent.alpha;
  const CGColor over{accent.red * a + ground->red * (1 - a), accent.green * a + ground->green * (1 - a),
                     accent.blue * a + ground->blue * (1 - a), 1};
  if (contrast(over, *ground) >= 1.5)
    return accent;
  const CGColor white{1, 1, 1, 1}, black{0, 0, 0, 1};
  return contrast(white, *ground) >= contrast(black, *ground) ? white : black;
}

} // namespace

// The windows whose ring a click has hidden, held weakly: a closed window drops out.
using WindowSet = std::set<std::weak_ptr<const NSObject>, std::owner_less<std::weak_ptr<const NSObject>>>;

static WindowSet& hiddenByPointer()
{
  static WindowSet windows;
  return windows;
}

bool FocusRing::setHiddenByPointer(const NSWindow& window, bool hidden)
{
  auto& windows = hiddenByPointer();
  std::erase_if(windows, [](const auto& each) { return each.expired(); });
  const std::weak_ptr<const NSObject> key = window.weak_from_this();
  if (key.expired())
    return false;
  if (hidden)
    return windows.insert(key).second;
  return windows.erase(key) > 0;
}

bool FocusRing::isHiddenByPointer(const NSWindow& window)
{
  return hiddenByPointer().count(window.weak_from_this()) > 0;
}

bool FocusRing::isShown(const NSView& view)
{
  if (view.focusRingType() == NSFocusRingType::none || view.isHiddenOrHasHiddenAncestor())
    return false;
  auto window = view.window();
  if (!window || !window->isKeyWindow() || window->firstResponder().get() != &view || isHiddenByPointer(*window))
    return false;
  return !view.focusRingMaskBounds().isEmpty();
}

void FocusRing::paint(QPainter& painter, NSView& view, const QRegion& clip)
{
  const NSRect bounds = view.bounds();
  const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // Only the part being painted, and the ring's width around it: a view may be far
  // taller than what shows of it (a long table in a scroll view).
  // A mask may reach a little past the bounds (a ring kept clear of what it frames).
  const QRect whole(-outset, -outset, int(std::ceil(bounds.width())) + 2 * outset,
                    int(std::ceil(bounds.height())) + 2 * outset);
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
    ringPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    ringPainter.fillRect(QRect(QPoint(0, 0), ring.size()), qtColor(ringColor(view)));
  }
  painter.save();
  painter.setClipRegion(clip, Qt::IntersectClip);
  painter.drawImage(QPointF(area.topLeft()), ring);
  painter.restore();
}

} // namespace detail
