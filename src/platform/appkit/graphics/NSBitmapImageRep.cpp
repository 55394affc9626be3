#include "platform/appkit/graphics/NSBitmapImageRep.h"

#include "platform/appkit/graphics/detail/ImageData.h"
#include "platform/appkit/graphics/detail/SafePicture.h"

#include <QBuffer>

NSBitmapImageRep::NSBitmapImageRep(std::shared_ptr<detail::ImageData> data) : data_(std::move(data)) {}
NSBitmapImageRep::~NSBitmapImageRep() = default;

std::shared_ptr<NSBitmapImageRep> NSBitmapImageRep::initWithData(const Bytes& bytes)
{
  // Pixels only: SVG bytes make no bitmap, and each format is read by its own reader.
  const QByteArray encoded(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  auto data = std::make_shared<detail::ImageData>();
  data->bitmap = detail::readRaster(encoded, detail::inspectPicture(encoded).rasterFormat);
  if (data->bitmap.isNull())
    return nullptr;
  return std::make_shared<NSBitmapImageRep>(std::move(data));
}

int NSBitmapImageRep::pixelsWide() const { return data_->bitmap.width(); }
int NSBitmapImageRep::pixelsHigh() const { return data_->bitmap.height(); }

NSBitmapImageRep::Bytes NSBitmapImageRep::representation(NSBitmapImageFileType, const std::map<std::string, std::string>&) const
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  data_->bitmap.save(&buffer, "PNG");
  return Bytes(bytes.begin(), bytes.end());
}
