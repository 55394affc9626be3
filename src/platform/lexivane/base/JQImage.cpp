#include "platform/lexivane/base/JQImage.h"

#include "platform/appkit/graphics/detail/SafePicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Larger pictures are drawn smaller: a figure never needs more, and a hostile file
// cannot make us allocate without bound.
constexpr int largestSide = 4096;

JQImage::Bytes pngBytes(const QImage& image)
{
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {encoded.begin(), encoded.end()};
}

QSize fitted(QSize size, int longSide)
{
  if (longSide <= 0 || std::max(size.width(), size.height()) <= longSide)
    return size;
  return size.scaled(longSide, longSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// `safe` is the markup as the picture filter re-wrote it; it is also what is handed out.
std::shared_ptr<JQImage> decodeSvg(const QByteArray& safe, int maxLongSide)
{
  if (safe.isEmpty())
    return nullptr;
  QSvgRenderer renderer(safe);
  if (!renderer.isValid())
    return nullptr;
  QSize size = renderer.defaultSize();
  if (size.isEmpty())
    size = renderer.viewBox().size().isEmpty() ? QSize(300, 150) : renderer.viewBox().size();
  const int limit = maxLongSide > 0 ? std::min(maxLongSide, largestSide) : largestSide;
  const QSize drawn = fitted(size * 2, limit);
  QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  const QSize shown = maxLongSide > 0 ? fitted(size, maxLongSide) : size;
  return std::make_shared<JQImage>(true, pngBytes(image), JQImage::Bytes(safe.begin(), safe.end()), shown.width(),
                                   shown.height());
}

} // namespace

JQImage::JQImage(bool isSvg, Bytes pngData, Bytes fallbackData, std::int32_t width, std::int32_t height)
    : isSvg_(isSvg), pngData_(std::move(pngData)), fallbackData_(std::move(fallbackData)), width_(width),
      height_(height)
{
}

std::shared_ptr<JQImage> JQImage::decode(const Bytes& data, std::int32_t maxLongSide)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  const auto picture = detail::inspectPicture(bytes);
  if (picture.isSvg)
    return decodeSvg(picture.svg, maxLongSide);
  if (picture.rasterFormat.isEmpty())
    return nullptr;
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, picture.rasterFormat);
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty())
    return nullptr;
  const int limit = maxLongSide > 0 ? std::min<int>(maxLongSide, largestSide) : largestSide;
  const QSize wanted = fitted(size, limit);
  if (wanted != size)
    reader.setScaledSize(wanted);
  QImage image = reader.read();
  if (image.isNull())
    return nullptr;
  // A PNG kept at its size is handed out as it came, not encoded again.
  const bool unchangedPng = wanted == size && bytes.startsWith("\x89PNG\r\n\x1a\n");
  return std::make_shared<JQImage>(false, unchangedPng ? data : pngBytes(image), data, image.width(), image.height());
}
