#include "platform/lexivane/JQImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <optional>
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

bool looksLikeSvg(const QByteArray& data)
{
  const auto head = data.left(1024);
  return head.contains("<svg") && !head.startsWith("\x89PNG");
}

// The SVG renderer draws an <image> from any file its href names. A book's picture may
// show only what it holds: every href of an image that is not a data: URI is blanked,
// and the document type goes. A picture that declares entities or attribute defaults
// (which could bring such an href back) is not drawn at all: none for it.
std::optional<QByteArray> withoutOutsideReferences(const QByteArray& data)
{
  const auto upper = data.toUpper();
  if (upper.contains("<!ENTITY") || upper.contains("<!ATTLIST"))
    return std::nullopt;
  static const QRegularExpression doctype(QStringLiteral(R"(<!DOCTYPE(?:[^\[>]|\[[^\]]*\])*>)"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression image(QStringLiteral(R"(<(?:[\w.-]+:)?image\b(?:[^>"']|"[^"]*"|'[^']*')*>)"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression href(QStringLiteral(R"(((?:[\w.-]+:)?href\s*=\s*)("[^"]*"|'[^']*'))"),
                                       QRegularExpression::CaseInsensitiveOption);
  QString text = QString::fromUtf8(data);
  text.remove(doctype);
  QString cleaned;
  qsizetype at = 0;
  for (auto found = image.globalMatch(text); found.hasNext();) {
    const auto match = found.next();
    cleaned += QStringView(text).mid(at, match.capturedStart() - at);
    QString tag = match.captured();
    QString kept;
    qsizetype tagAt = 0;
    for (auto reference = href.globalMatch(tag); reference.hasNext();) {
      const auto attribute = reference.next();
      kept += QStringView(tag).mid(tagAt, attribute.capturedStart() - tagAt);
      const auto value = attribute.captured(2).mid(1, attribute.captured(2).size() - 2).trimmed();
      kept += value.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive) ? attribute.captured()
                                                                             : attribute.captured(1) + "\"\"";
      tagAt = attribute.capturedEnd();
    }
    kept += QStringView(tag).mid(tagAt);
    cleaned += kept;
    at = match.capturedEnd();
  }
  cleaned += QStringView(text).mid(at);
  return cleaned.toUtf8();
}

std::shared_ptr<JQImage> decodeSvg(const QByteArray& data, const JQImage::Bytes& original, int maxLongSide)
{
  const auto safe = withoutOutsideReferences(data);
  if (!safe)
    return nullptr;
  QSvgRenderer renderer(*safe);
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
  // What is handed out as the markup is what was drawn.
  const auto markup = *safe == data ? original : JQImage::Bytes(safe->begin(), safe->end());
  return std::make_shared<JQImage>(true, pngBytes(image), markup, shown.width(), shown.height());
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
  if (looksLikeSvg(bytes))
    return decodeSvg(bytes, data, maxLongSide);
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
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
