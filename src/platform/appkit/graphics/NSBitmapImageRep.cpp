#include "platform/appkit/graphics/NSBitmapImageRep.h"

#include "platform/appkit/graphics/detail/ImageData.h"

#include <QBuffer>

NSBitmapImageRep::NSBitmapImageRep(std::shared_ptr<detail::ImageData> data) : data_(std::move(data)) {}
NSBitmapImageRep::~NSBitmapImageRep() = default;

std::shared_ptr<NSBitmapImageRep> NSBitmapImageRep::initWithData(const Bytes& bytes)
{
  auto data = std::make_shared<detail::ImageData>();
  if (!data->bitmap.loadFromData(bytes.data(), int(bytes.size())) || data->bitmap.isNull())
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
