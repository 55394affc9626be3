#include "platform/appkit/graphics/detail/QtShadow.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace detail {

namespace {

QSize logicalSize(const QPaintDevice& device)
{
  // Images and pixmaps report pixels; widgets report device-independent pixels.
  const qreal dpr = device.devicePixelRatioF();
  if (device.devType() == QInternal::Image || device.devType() == QInternal::Pixmap)
    return QSize(int(std::ceil(device.width() / dpr)), int(std::ceil(device.height() / dpr)));
  return QSize(device.width(), device.height());
}

// One horizontal and one vertical box pass over an alpha plane, as running sums: the
// cost does not grow with the radius. Samples outside the plane count as zero.
void boxBlur(std::vector<int>& alpha, int width, int height, int radius)
{
  std::vector<int> out(alpha.size());
  const int span = 2 * radius + 1;
  auto pass = [&](const std::vector<int>& from, std::vector<int>& to, int count, int length, int step, int stride) {
    for (int line = 0; line < count; ++line) {
      const int base = line * stride;
      int sum = 0;
      for (int k = 0; k <= radius && k < length; ++k)
        sum += from[base + k * step];
      for (int i = 0; i < length; ++i) {
        to[base + i * step] = sum / span;
        if (const int enter = i + radius + 1; enter < length)
          sum += from[base + enter * step];
        if (const int leave = i - radius; leave >= 0)
          sum -= from[base + leave * step];
      }
    }
  };
  pass(alpha, out, height, width, 1, width);
  pass(out, alpha, width, height, width, 1);
}

// The smallest rectangle of `layer` that holds every pixel with coverage; empty when none
// has. Casters are often drawn in an image of their whole view or device.
QRect coveredRect(const QImage& layer)
{
  int top = -1, bottom = -1, left = layer.width(), right = -1;
  for (int y = 0; y < layer.height(); ++y) {
    auto line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    int first = 0;
    while (first < layer.width() && qAlpha(line[first]) == 0)
      ++first;
    if (first == layer.width())
      continue;
    int last = layer.width() - 1;
    while (qAlpha(line[last]) == 0)
      --last;
    if (top < 0)
      top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The shadow of the `area` of `layer`; `origin` receives where its top left corner goes
// (device-independent pixels) relative to the area's own top left corner.
QImage blurredShadow(const QImage& layer, const QRect& area, const QColor& color, double blurRadius, QPointF& origin)
{
  const qreal dpr = layer.devicePixelRatio();
  // Three box passes approach a Gaussian whose deviation is half the blur radius.
  const int boxRadius = blurRadius > 0 ? std::max(1, int(std::lround(blurRadius * dpr / 2))) : 0;
  const int margin = 3 * boxRadius;
  const int width = area.width() + 2 * margin;
  const int height = area.height() + 2 * margin;
  std::vector<int> alpha(std::size_t(width) * height, 0);
  for (int y = 0; y < area.height(); ++y) {
    auto line = reinterpret_cast<const QRgb*>(layer.constScanLine(area.top() + y)) + area.left();
    for (int x = 0; x < area.width(); ++x)
      alpha[(y + margin) * width + x + margin] = qAlpha(line[x]);
  }
  for (int pass = 0; boxRadius > 0 && pass < 3; ++pass)
    boxBlur(alpha, width, height, boxRadius);

  QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
  const int red = color.red(), green = color.green(), blue = color.blue(), opacity = color.alpha();
  for (int y = 0; y < height; ++y) {
    auto line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int a = alpha[y * width + x] * opacity / 255;
      line[x] = qRgba(red * a / 255, green * a / 255, blue * a / 255, a);
    }
  }
  shadow.setDevicePixelRatio(dpr);
  origin = QPointF(-margin / dpr, -margin / dpr);
  return shadow;
}

// The shadows made lately, by what cast them: a library shelf repaints a shadow under
// every cover at once, and a view beside an animation many times a second with the same
// look. Hashing a caster's pixels costs far less than blurring them again.
struct RecentShadow {
  std::size_t casterHash;
  QSize casterSize;
  qreal devicePixelRatio;
  QRgb color;
  double blurRadius;
  QImage shadow;
  QPointF origin;
};
constexpr std::size_t recentShadowCount = 32;
constexpr qsizetype recentShadowBytes = 8 << 20;

std::size_t hashOf(const QImage& layer, const QRect& area)
{
  std::size_t hash = 0;
  const qsizetype lineBytes = qsizetype(area.width()) * 4;
  for (int y = area.top(); y <= area.bottom(); ++y)
    hash = qHashBits(layer.constScanLine(y) + qsizetype(area.left()) * 4, lineBytes, hash);
  return hash;
}

} // namespace

QImage renderLayerLike(QPainter& painter, const std::function<void(QPainter&)>& draw)
{
  const qreal dpr = painter.device()->devicePixelRatioF();
  const QSize size = logicalSize(*painter.device());
  QImage layer(size * dpr, QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(dpr);
  layer.fill(Qt::transparent);
  QPainter layerPainter(&layer);
  layerPainter.setRenderHints(painter.renderHints());
  layerPainter.setWorldTransform(painter.worldTransform());
  if (painter.hasClipping())
    layerPainter.setClipPath(painter.clipPath());
  draw(layerPainter);
  return layer;
}

QImage shadowImage(const QImage& layer, const QColor& color, double blurRadius, QPointF& origin)
{
  const QRect area = coveredRect(layer);
  const qreal dpr = layer.devicePixelRatio();
  if (area.isEmpty()) {
    origin = QPointF();
    return QImage();
  }
  // Where the covered area starts, in device-independent pixels of the layer.
  const QPointF at(area.left() / dpr, area.top() / dpr);
  const std::size_t hash = hashOf(layer, area);
  thread_local std::deque<RecentShadow> recent;
  for (auto it = recent.begin(); it != recent.end(); ++it)
    if (it->casterHash == hash && it->casterSize == area.size() && it->devicePixelRatio == dpr &&
        it->color == color.rgba() && it->blurRadius == blurRadius) {
      origin = at + it->origin;
      std::rotate(recent.begin(), it, it + 1);
      return recent.front().shadow;
    }
  QPointF shadowOrigin;
  QImage shadow = blurredShadow(layer, area, color, blurRadius, shadowOrigin);
  origin = at + shadowOrigin;
  recent.push_front(RecentShadow{hash, area.size(), dpr, color.rgba(), blurRadius, shadow, shadowOrigin});
  qsizetype bytes = 0;
  for (auto it = recent.begin(); it != recent.end(); ++it) {
    bytes += it->shadow.sizeInBytes();
    if (std::size_t(it - recent.begin()) >= recentShadowCount || (it != recent.begin() && bytes > recentShadowBytes)) {
      recent.erase(it, recent.end());
      break;
    }
  }
  return shadow;
}

} // namespace detail
