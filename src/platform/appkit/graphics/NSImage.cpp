#include "platform/appkit/graphics/NSImage.h"

#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/detail/CGImageData.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/ImageData.h"
#include "platform/appkit/graphics/detail/SafePicture.h"
#include "platform/appkit/graphics/detail/KitLog.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QBuffer>
#include <QRegularExpression>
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

// None when the bytes are no image; `why` then says what is wrong with them.
std::shared_ptr<detail::ImageData> decode(const QByteArray& bytes, std::string& why)
{
  auto data = std::make_shared<detail::ImageData>();
  if (bytes.isEmpty()) {
    why = "no data";
    return nullptr;
  }
  const auto picture = detail::inspectPicture(bytes);
  if (picture.isSvg) {
    QSvgRenderer renderer(picture.svg);
    if (picture.svg.isEmpty() || !renderer.isValid()) {
      why = "the SVG does not parse, or names what lies outside it";
      return nullptr;
    }
    if (renderer.defaultSize().isEmpty()) {
      why = "the SVG has no size";
      return nullptr;
    }
    data->svg = picture.svg;
    return data;
  }
  QString reason;
  data->bitmap = detail::readRaster(bytes, picture.rasterFormat, &reason);
  if (data->bitmap.isNull()) {
    why = reason.toStdString();
    return nullptr;
  }
  // In place: an opaque picture (RGB32) only changes its format's name, where a copy
  // would cost a pass over every pixel of, say, a print page.
  data->bitmap = std::move(data->bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return data;
}

// Damaged input gives no image, with the reason in the log.
std::shared_ptr<detail::ImageData> decodeOrReport(const QByteArray& bytes, const std::string& source)
{
  std::string why;
  auto data = decode(bytes, why);
  if (!data)
    detail::kitLog("images", source + " gives no image: " + why);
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

// The main screen's scale, which drawing into an image by lockFocus honours.
qreal backingScale()
{
  const auto screens = NSPlatformSettings::shared().screens();
  return screens.empty() || screens.front().backingScaleFactor <= 0 ? 1.0 : screens.front().backingScaleFactor;
}

// Whether SVG artwork paints in black alone (unset paint is black too).
bool paintsOnlyBlack(const QByteArray& svg)
{
  static const QRegularExpression paint(QStringLiteral(R"((?:fill|stroke|stop-color|color)\s*(?:=\s*["']|:\s*)([^"';}>]+))"));
  for (auto found = paint.globalMatch(QString::fromUtf8(svg)); found.hasNext();) {
    const QString value = found.next().captured(1).trimmed().toLower();
    if (value != "none" && value != "black" && value != "#000" && value != "#000000")
      return false;
  }
  return true;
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
  // A blank canvas: the first lockFocus gives it the pixels of the screen's scale.
  data_->bitmap = QImage(std::max(1, int(std::ceil(size.width))), std::max(1, int(std::ceil(size.height))),
                         QImage::Format_ARGB32_Premultiplied);
  data_->bitmap.fill(Qt::transparent);
  blank_ = true;
}

NSImage::~NSImage()
{
  if (focusContext_)
    unlockFocus();
}

namespace {

// The artwork for the appearance in force: the dark variant while it is dark, if any.
const detail::ImageData& inLook(const detail::ImageData& data)
{
  return data.dark && NSAppearance::current()->isDark() ? *data.dark : data;
}

// The first file of the name present decides: a damaged one gives none, with a logged reason.
std::shared_ptr<detail::ImageData> namedArtwork(const std::filesystem::path& folder, const std::string& name)
{
  for (const char* suffix : {"@2x.png", ".png", ".svg"}) {
    const auto path = folder / (name + suffix);
    if (!std::filesystem::exists(path))
      continue;
    auto data = decodeOrReport(readFile(path), "The image file " + path.string());
    if (data && std::string(suffix) == "@2x.png")
      data->bitmap.setDevicePixelRatio(2);
    if (data)
      data->isBlackGlyph = !data->svg.isEmpty() && paintsOnlyBlack(data->svg);
    return data;
  }
  return nullptr;
}

} // namespace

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
    if (auto data = namedArtwork(folder, name)) {
      data->dark = namedArtwork(folder, name + "~dark");
      if (data->dark)
        data->isBlackGlyph = false;
      image = std::shared_ptr<NSImage>(new NSImage(data, pointSize(*data)));
    }
  }
  loaded.emplace(name, image);
  return image;
}

std::shared_ptr<NSImage> NSImage::initWithData(const Bytes& bytes)
{
  auto data = decodeOrReport(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                             "Image data of " + std::to_string(bytes.size()) + " bytes");
  if (!data)
    return nullptr;
  return std::shared_ptr<NSImage>(new NSImage(data, pointSize(*data)));
}

std::shared_ptr<NSImage> NSImage::initWithContentsOfFile(const std::string& path)
{
  if (!std::filesystem::exists(path))
    return nullptr;
  auto data = decodeOrReport(readFile(path), "The image file " + path);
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
  data->isBlackGlyph = data_->isBlackGlyph;
  data->dark = data_->dark;
  auto image = std::shared_ptr<NSImage>(new NSImage(data, size_));
  image->isTemplate_ = isTemplate_;
  image->blank_ = blank_;
  image->accessibilityDescription_ = accessibilityDescription_;
  return image;
}

void NSImage::lockFocus()
{
  assertMainThread("NSImage::lockFocus");
  if (focusContext_)
    return;
  const qreal scale = backingScale();
  if (!data_->svg.isEmpty() || data_->dark) {
    // Drawing into it fixes the artwork of the look in force.
    data_->bitmap = inLook(*data_).rendered(int(std::ceil(size_.width * scale)), int(std::ceil(size_.height * scale)));
    data_->bitmap.setDevicePixelRatio(scale);
    data_->svg.clear();
    data_->dark.reset();
    data_->isBlackGlyph = false;
  } else if (blank_ && data_->bitmap.devicePixelRatio() != scale) {
    data_->bitmap = QImage(std::max(1, int(std::ceil(size_.width * scale))),
                           std::max(1, int(std::ceil(size_.height * scale))), QImage::Format_ARGB32_Premultiplied);
    data_->bitmap.setDevicePixelRatio(scale);
    data_->bitmap.fill(Qt::transparent);
  }
  blank_ = false;
  data_->focusPainter = std::make_unique<QPainter>(&data_->bitmap);
  QPainter& painter = *data_->focusPainter;
  // Points map onto the whole bitmap, origin at the bottom left.
  painter.scale(data_->bitmap.width() / data_->bitmap.devicePixelRatio() / size_.width,
                data_->bitmap.height() / data_->bitmap.devicePixelRatio() / size_.height);
  painter.setTransform(detail::Geometry::flipTransform(size_.height), true);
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
  // Each side's scale is the length its unit vector takes through the transform, so a
  // turned or skewed image is rasterised as finely as an upright one.
  const QTransform& t = port.painter().worldTransform();
  const qreal ratio = port.painter().device()->devicePixelRatioF();
  const qreal sx = ratio * std::hypot(t.m11(), t.m12()), sy = ratio * std::hypot(t.m21(), t.m22());
  QImage pixels = inLook(*data_).rendered(int(std::ceil(in.width() * sx)), int(std::ceil(in.height() * sy)));
  if (data_->isBlackGlyph && NSAppearance::current()->isDark()) {
    const CGColor ink = NSColor::labelColor()->cgColor();
    QPainter recolour(&pixels);
    recolour.setCompositionMode(QPainter::CompositionMode_SourceIn);
    recolour.fillRect(pixels.rect(), QColor::fromRgbF(float(ink.red), float(ink.green), float(ink.blue), float(ink.alpha)));
  }
  // `from` is in the image's points, origin at the bottom left.
  QRectF source(0, 0, pixels.width(), pixels.height());
  if (!from.isEmpty()) {
    source = detail::Geometry::imagePixelRect(from, size_, pixels.size());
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
  const QImage pixels = inLook(*data_).rendered(int(std::ceil(size_.width)), int(std::ceil(size_.height)));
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
  data->image = inLook(*data_).rendered(int(std::ceil(size_.width)), int(std::ceil(size_.height)));
  data->image.setDevicePixelRatio(1);
  return std::make_shared<CGImage>(std::move(data));
}
