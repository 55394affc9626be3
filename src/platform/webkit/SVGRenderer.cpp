#include "platform/webkit/SVGRenderer.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/detail/SafePicture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace SVGRenderer {

NSSize sizeFromViewBox(std::string_view viewBox)
{
  std::vector<double> numbers;
  const char* at = viewBox.data();
  const char* end = viewBox.data() + viewBox.size();
  while (at < end) {
    if (*at == ' ' || *at == ',' || *at == '\t' || *at == '\n' || *at == '\r') {
      ++at;
      continue;
    }
    double value = 0;
    const auto result = std::from_chars(at, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
      return {1000, 1000};
    numbers.push_back(value);
    at = result.ptr;
  }
  if (numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0)
    return {1000, 1000};
  return {numbers[2], numbers[3]};
}

namespace {

// The root element's viewBox, or none when the bytes are not an <svg> document.
std::optional<std::string> rootViewBox(const QByteArray& svg)
{
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      if (reader.name() != QLatin1String("svg"))
        return std::nullopt;
      return reader.attributes().value(QLatin1String("viewBox")).toString().toStdString();
    }
  }
  return std::nullopt;
}

} // namespace

bool isSvg(const Data& bytes)
{
  const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  return detail::inspectPicture(raw).isSvg;
}

std::shared_ptr<NSImage> render(const Data& bytes, NSSize maxSize)
{
  const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  const auto picture = detail::inspectPicture(raw);
  if (!picture.isSvg || picture.svg.isEmpty())
    return nullptr;
  const auto viewBox = rootViewBox(picture.svg);
  if (!viewBox)
    return nullptr;
  QSvgRenderer renderer(picture.svg);
  if (!renderer.isValid())
    return nullptr;
  NSSize size = sizeFromViewBox(*viewBox);
  double scale = 1;
  if (maxSize.width > 0)
    scale = std::min(scale, maxSize.width / size.width);
  if (maxSize.height > 0)
    scale = std::min(scale, maxSize.height / size.height);
  scale = std::min(scale, maximumSide / std::max(size.width, size.height));
  const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));

  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    return nullptr;
  return NSImage::initWithData(NSImage::Bytes(png.begin(), png.end()));
}

} // namespace SVGRenderer
