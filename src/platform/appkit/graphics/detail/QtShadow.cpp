#include "platform/appkit/graphics/detail/QtShadow.h"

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

QImage blurredShadow(const QImage& layer, const QColor& color, double blurRadius, QPointF& origin)
{
  const qreal dpr = layer.devicePixelRatio();
  // Three box passes approach a Gaussian whose deviation is half the blur radius.
  const int boxRadius = blurRadius > 0 ? std::max(1, int(std::lround(blurRadius * dpr / 2))) : 0;
  const int margin = 3 * boxRadius;
  const int width = layer.width() + 2 * margin;
  const int height = layer.height() + 2 * margin;
  std::vector<int> alpha(std::size_t(width) * height, 0);
  for (int y = 0; y < layer.height(); ++y) {
    auto line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    for (int x = 0; x < layer.width(); ++x)
      alpha[(y + margin) * width + x + margin] = qAlpha(line[x]);
  }
  for (int pass = 0; boxRadius > 0 && pass < 3; ++pass)
    boxBlur(alpha, width, height, boxRadius);

  QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    auto line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int a = alpha[y * width + x] * color.alpha() / 255;
      line[x] = qRgba(color.red() * a / 255, color.green() * a / 255, color.blue() * a / 255, a);
    }
  }
  shadow.setDevicePixelRatio(dpr);
  origin = QPointF(-margin / dpr, -margin / dpr);
  return shadow;
}

// The last shadows made: a view beside an animation is repainted many times a second
// with the same look, and comparing pixels costs far less than blurring them again.
struct RecentShadow {
  QImage layer;
  QRgb color;
  double blurRadius;
  QImage shadow;
  QPointF origin;
};
constexpr std::size_t recentShadowCount = 4;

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
  thread_local std::deque<RecentShadow> recent;
  for (auto it = recent.begin(); it != recent.end(); ++it)
    if (it->color == color.rgba() && it->blurRadius == blurRadius && it->layer == layer &&
        it->layer.devicePixelRatio() == layer.devicePixelRatio()) {
      origin = it->origin;
      std::rotate(recent.begin(), it, it + 1);
      return recent.front().shadow;
    }
  QImage shadow = blurredShadow(layer, color, blurRadius, origin);
  recent.push_front(RecentShadow{layer, color.rgba(), blurRadius, shadow, origin});
  if (recent.size() > recentShadowCount)
    recent.pop_back();
  return shadow;
}

} // namespace detail
