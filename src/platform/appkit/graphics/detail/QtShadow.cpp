#include "platform/appkit/graphics/detail/QtShadow.h"

#include <QPaintDevice>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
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

// One horizontal and one vertical box pass over an alpha plane.
void boxBlur(std::vector<int>& alpha, int width, int height, int radius)
{
  std::vector<int> out(alpha.size());
  const int span = 2 * radius + 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int sum = 0;
      for (int k = -radius; k <= radius; ++k) {
        int xx = x + k;
        if (xx >= 0 && xx < width)
          sum += alpha[y * width + xx];
      }
      out[y * width + x] = sum / span;
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int sum = 0;
      for (int k = -radius; k <= radius; ++k) {
        int yy = y + k;
        if (yy >= 0 && yy < height)
          sum += out[yy * width + x];
      }
      alpha[y * width + x] = sum / span;
    }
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

} // namespace detail
