#include "platform/lexivane/content/detail/PagePng.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data, and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size)
{
  put32(out, static_cast<std::uint32_t>(size));
  const auto start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size)
    out.insert(out.end(), data, data + size);
  put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

namespace PagePng {

std::vector<std::uint8_t> encode(const QImage& source)
{
  if (source.isNull())
    throw std::invalid_argument("an empty image has no PNG");
  const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  const auto width = static_cast<std::uint32_t>(image.width());
  const auto height = static_cast<std::uint32_t>(image.height());

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<std::uint8_t, 13> header{};
  for (int i = 0; i < 4; ++i) {
    header[std::size_t(i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    header[std::size_t(4 + i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  header[8] = 8; // bits per sample
  header[9] = 2; // RGB; compression, filter method and interlace stay 0
  putChunk(out, "IHDR", header.data(), header.size());

  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
    throw std::runtime_error("zlib cannot start deflating");
  // Each row: filter type 0 (none), then red, green and blue of each pixel.
  std::vector<std::uint8_t> row(1 + 3 * std::size_t(width));
  std::vector<std::uint8_t> deflated(deflateBound(&stream, static_cast<uLong>(row.size() * height)));
  stream.next_out = deflated.data();
  stream.avail_out = static_cast<uInt>(deflated.size());
  int status = Z_OK;
  for (std::uint32_t y = 0; y < height && status == Z_OK; ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(int(y)));
    std::uint8_t* to = row.data() + 1;
    for (std::uint32_t x = 0; x < width; ++x) {
      *to++ = static_cast<std::uint8_t>(qRed(pixels[x]));
      *to++ = static_cast<std::uint8_t>(qGreen(pixels[x]));
      *to++ = static_cast<std::uint8_t>(qBlue(pixels[x]));
    }
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    status = deflate(&stream, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
  }
  const std::size_t length = stream.total_out;
  deflateEnd(&stream);
  // The buffer holds the bound of the whole stream, so the end always fits.
  if (status != Z_STREAM_END)
    throw std::runtime_error("zlib cannot deflate the image");
  out.reserve(out.size() + length + 24);
  putChunk(out, "IDAT", deflated.data(), length);
  putChunk(out, "IEND", nullptr, 0);
  return out;
}

} // namespace PagePng
