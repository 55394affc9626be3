#include "platform/appkit/graphics/NSImage.h"

#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/detail/CGImageData.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/appkit/graphics/detail/ImageData.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QBuffer>
#include <QSvgRenderer>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

std::uint64_t nextCacheKey()
{
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

bool looksLikeSvg(const QByteArray& bytes)
{
  const QByteArray head = bytes.left(512).trimmed();
  return head.startsWith("<?xml") || head.startsWith("<svg") || head.contains("<svg");
}

std::shared_ptr<detail::ImageData> decode(const QByteArray& bytes)
{
  auto data = std::make_shared<detail::ImageData>();
  if (looksLikeSvg(bytes)) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
      return nullptr;
    data->svg = bytes;
    return data;
  }
  if (!data->bitmap.loadFromData(bytes) || data->bitmap.isNull())
    return nullptr;
  data->bitmap = data->bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return data;
}

QByteArray readFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

NSSize pointSize(const detail::ImageData& data)
{
  if (!data.svg.isEmpty()) {
    const QSize size = QSvgRenderer(data.svg).defaultSize();
    return {CGFloat(size.width()), CGFloat(size.height())};
  }
  const qreal dpr = data.bitmap.devicePixelRatio();
  return {data.bitmap.width() / dpr, data.bitmap.height() / dpr};
}

} // namespace

QImage detail::ImageData::rendered(int pixelWidth, int pixelHeight) const
{
  if (svg.isEmpty())
    return bitmap;
  QImage image(std::max(1, pixelWidth), std::max(1, pixelHeight), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QSvgRenderer(svg).render(&painter);
  return image;
}

NSImage::NSImage(std::shared_ptr<detail::ImageData> data, NSSize size)
    : data_(std::move(data)), size_(size), cacheKey_(nextCacheKey())
{
}

NSImage::NSImage(NSSize size) : data_(std::make_shared<detail::ImageData>()), size_(size), cacheKey_(nextCacheKey())
{
  // Drawn at scale 1 until a screen-aware scale is needed.
  data_->bitmap = QImage(std::max(1, int(std::ceil(size.width))), std::max(1, int(std::ceil(size.height))),
                         QImage::Format_ARGB32_Premultiplied);
  data_->bitmap.fill(Qt::transparent);
}

NSImage::~NSImage()
{
  if (focusContext_)
    unlockFocus();
}

std::shared_ptr<NSImage> NSImage::imageNamed(const std::string& name)
{
  static std::map<std::string, std::shared_ptr<NSImage>> storage;
  static auto& loaded = TestHooks::clearedBeforeEachTest(storage);
  if (auto found = loaded.find(name); found != loaded.end())
    return found->second;
  std::shared_ptr<NSImage> image;
  // Names come from code, but never let one leave the images folder.
  if (!name.empty() && name.find('/') == std::string::npos && name.front() != '.') {
    const std::filesystem::path folder = std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "images";
    if (auto retina = decode(readFile(folder / (name + "@2x.png")))) {
      retina->bitmap.setDevicePixelRatio(2);
      image = std::shared_ptr<NSImage>(new NSImage(retina, pointSize(*retina)));
    } else if (auto plain = decode(readFile(folder / (name + ".png")))) {
      image = std::shared_ptr<NSImage>(new NSImage(plain, pointSize(*plain)));
    } else if (auto svg = decode(readFile(folder / (name + ".svg")))) {
      image = std::shared_ptr<NSImage>(new NSImage(svg, pointSize(*svg)));
    }
  }
  loaded.emplace(name, image);
  return image;
}

std::shared_ptr<NSImage> NSImage::initWithData(const Bytes& bytes)
{
  auto data = decode(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  if (!data)
    return nullptr;
  return std::shared_ptr<NSImage>(new NSImage(data, pointSize(*data)));
}

std::shared_ptr<NSImage> NSImage::initWithContentsOfFile(const std::string& path)
{
  auto data = decode(readFile(path));
  if (!data)
    return nullptr;
  return std::shared_ptr<NSImage>(new NSImage(data, pointSize(*data)));
}

std::shared_ptr<NSImage> NSImage::initWithCGImage(const CGImage& image, NSSize size)
{
  auto data = std::make_shared<detail::ImageData>();
  data->bitmap = image.data().image;
  if (size.width <= 0 || size.height <= 0)
    size = {CGFloat(image.width()), CGFloat(image.height())};
  return std::shared_ptr<NSImage>(new NSImage(data, size));
}

bool NSImage::isValid() const { return size_.width > 0 && size_.height > 0 && (!data_->bitmap.isNull() || !data_->svg.isEmpty()); }

std::shared_ptr<NSImage> NSImage::copy() const
{
  auto data = std::make_shared<detail::ImageData>();
  data->bitmap = data_->bitmap.copy();
  data->bitmap.setDevicePixelRatio(data_->bitmap.devicePixelRatio());
  data->svg = data_->svg;
  auto image = std::shared_ptr<NSImage>(new NSImage(data, size_));
  image->isTemplate_ = isTemplate_;
  image->accessibilityDescription_ = accessibilityDescription_;
  return image;
}

void NSImage::lockFocus()
{
  assertMainThread("NSImage::lockFocus");
  if (focusContext_)
    return;
  if (!data_->svg.isEmpty()) {
    data_->bitmap = data_->rendered(int(std::ceil(size_.width)), int(std::ceil(size_.height)));
    data_->svg.clear();
  }
  data_->focusPainter = std::make_unique<QPainter>(&data_->bitmap);
  QPainter& painter = *data_->focusPainter;
  // Points map onto the whole bitmap, origin at the bottom left.
  painter.scale(data_->bitmap.width() / data_->bitmap.devicePixelRatio() / size_.width,
                data_->bitmap.height() / data_->bitmap.devicePixelRatio() / size_.height);
  painter.translate(0, size_.height);
  painter.scale(1, -1);
  previousContext_ = NSGraphicsContext::current();
  focusContext_ = std::make_shared<NSGraphicsContext>(std::make_shared<detail::GraphicsPort>(painter, false));
  NSGraphicsContext::setCurrent(focusContext_);
}

void NSImage::unlockFocus()
{
  if (!focusContext_)
    return;
  focusContext_->port().unwind();
  focusContext_.reset();
  data_->focusPainter.reset();
  NSGraphicsContext::setCurrent(std::move(previousContext_));
}

void NSImage::draw(const NSRect& in) const { draw(in, NSZeroRect, NSCompositingOperation::sourceOver, 1); }

void NSImage::draw(const NSRect& in, const NSRect& from, NSCompositingOperation operation, CGFloat fraction) const
{
  auto context = NSGraphicsContext::current();
  if (!context || !isValid() || in.isEmpty())
    return;
  auto& port = context->port();
  const qreal scale = port.painter().device()->devicePixelRatioF() *
                      std::max(std::abs(port.painter().worldTransform().m11()), std::abs(port.painter().worldTransform().m22()));
  const QImage pixels = data_->rendered(int(std::ceil(in.width() * scale)), int(std::ceil(in.height() * scale)));
  // `from` is in the image's points, origin at the bottom left.
  QRectF source(0, 0, pixels.width(), pixels.height());
  if (!from.isEmpty()) {
    const qreal sx = pixels.width() / size_.width, sy = pixels.height() / size_.height;
    source = QRectF(from.minX() * sx, pixels.height() - from.maxY() * sy, from.width() * sx, from.height() * sy);
  }
  port.paintUpright(operation, in, [&](QPainter& painter, const QRectF& target) {
    painter.setOpacity(painter.opacity() * std::clamp(fraction, 0.0, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, port.state().imageInterpolation != NSImageInterpolation::none);
    painter.drawImage(target, pixels, source);
  });
}

void NSImage::draw(NSPoint at, const NSRect& from, NSCompositingOperation operation, CGFloat fraction) const
{
  const NSSize size = from.isEmpty() ? size_ : from.size;
  draw(NSRect(at, size), from, operation, fraction);
}

NSImage::Bytes NSImage::tiffRepresentation() const
{
  const QImage pixels = data_->rendered(int(std::ceil(size_.width)), int(std::ceil(size_.height)));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixels.save(&buffer, "PNG");
  return Bytes(bytes.begin(), bytes.end());
}

std::shared_ptr<CGImage> NSImage::cgImage() const
{
  if (!isValid())
    return nullptr;
  auto data = std::make_shared<detail::CGImageData>();
  data->image = data_->rendered(int(std::ceil(size_.width)), int(std::ceil(size_.height)));
  data->image.setDevicePixelRatio(1);
  return std::make_shared<CGImage>(std::move(data));
}
