#include "platform/appkit/graphics/detail/SafePicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace detail {

namespace {

// A figure's markup is small; a gzip stream that inflates past this is no picture.
constexpr qsizetype largestInflatedSvg = 32 << 20;

bool isGzip(const QByteArray& bytes) { return bytes.startsWith("\x1f\x8b"); }

// Empty when the stream is damaged or inflates past the limit.
QByteArray gunzipped(const QByteArray& bytes)
{
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
    return {};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  QByteArray out;
  char chunk[64 * 1024];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END)
      break;
    out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    if (out.size() > largestInflatedSvg)
      status = Z_MEM_ERROR;
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : QByteArray();
}

QStringView localName(QStringView qualifiedName)
{
  const auto colon = qualifiedName.lastIndexOf(u':');
  return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

// An <image> may hold a raster picture as data (an SVG there would be drawn without
// this filter); any other element may point into its own document only.
bool staysInside(QStringView element, QStringView reference)
{
  reference = reference.trimmed();
  if (localName(element).compare(u"image", Qt::CaseInsensitive) != 0)
    return reference.startsWith(u'#');
  if (!reference.startsWith(u"data:", Qt::CaseInsensitive))
    return false;
  // The renderer decodes what follows the last "base64,".
  const auto data = reference.lastIndexOf(u"base64,");
  if (data < 0)
    return false;
  const auto picture = inspectPicture(QByteArray::fromBase64(reference.mid(data + 7).toLatin1()));
  return !picture.isSvg && !picture.rasterFormat.isEmpty();
}

} // namespace

PictureBytes inspectPicture(const QByteArray& bytes)
{
  PictureBytes picture;
  if (bytes.isEmpty())
    return picture;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
  const bool gzip = isGzip(bytes);
  const QByteArray text = gzip ? gunzipped(bytes) : bytes;
  if (format == "svg" || format == "svgz" || ((format.isEmpty() || gzip) && text.contains("<svg"))) {
    picture.isSvg = true;
    picture.svg = safeSvgMarkup(text);
    return picture;
  }
  if (!gzip)
    picture.rasterFormat = format;
  return picture;
}

QImage readRaster(const QByteArray& bytes, const QByteArray& format, QString* why)
{
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  QImage image = format.isEmpty() ? QImage() : reader.read();
  if (image.isNull() && why)
    *why = format.isEmpty() ? QStringLiteral("not a PNG, JPEG, GIF or SVG image") : reader.errorString();
  return image;
}

QByteArray safeSvgMarkup(const QByteArray& markup)
{
  QXmlStreamReader reader(markup);
  // Names as written, prefixes and namespace declarations included, so that they are
  // written back as they were.
  reader.setNamespaceProcessing(false);
  QByteArray safe;
  QXmlStreamWriter writer(&safe);
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::DTD:
      if (!reader.entityDeclarations().isEmpty() || reader.text().contains(u"<!ENTITY", Qt::CaseInsensitive) ||
          reader.text().contains(u"<!ATTLIST", Qt::CaseInsensitive))
        return {};
      break;
    case QXmlStreamReader::EntityReference:
      return {};
    case QXmlStreamReader::StartElement: {
      const QStringView element = reader.qualifiedName();
      writer.writeStartElement(element.toString());
      for (const auto& attribute : reader.attributes()) {
        const bool reference = localName(attribute.qualifiedName()).compare(u"href", Qt::CaseInsensitive) == 0;
        writer.writeAttribute(attribute.qualifiedName().toString(),
                              reference && !staysInside(element, attribute.value()) ? QString()
                                                                                    : attribute.value().toString());
      }
      break;
    }
    case QXmlStreamReader::EndElement:
      writer.writeEndElement();
      break;
    case QXmlStreamReader::Characters:
      if (reader.isCDATA())
        writer.writeCDATA(reader.text().toString());
      else
        writer.writeCharacters(reader.text().toString());
      break;
    default:
      break; // the XML declaration, comments and processing instructions go
    }
  }
  return reader.hasError() ? QByteArray() : safe;
}

} // namespace detail
