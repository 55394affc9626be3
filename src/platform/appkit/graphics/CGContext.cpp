#include "platform/appkit/graphics/CGContext.h"

#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/CGPath.h"
#include "platform/appkit/graphics/detail/CGImageData.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtPath.h"
#include "platform/foundation/MainThread.h"

#include <QPen>

struct CGContext::Bitmap {
  QImage image;
  QPainter painter;
};

std::shared_ptr<CGContext> CGContext::create(std::nullptr_t, int width, int height, int bitsPerComponent,
                                             int bytesPerRow, CGColorSpace, std::uint32_t bitmapInfo)
{
  assertMainThread("CGContext::create");
  const auto alpha = std::uint32_t(bitmapInfo) & 0x1F;
  const bool premultiplied = alpha == std::uint32_t(CGImageAlphaInfo::premultipliedFirst) ||
                             alpha == std::uint32_t(CGImageAlphaInfo::premultipliedLast);
  if (width <= 0 || height <= 0 || bitsPerComponent != 8 || !premultiplied || (bytesPerRow != 0 && bytesPerRow < 4 * width))
    return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (bitmap->image.isNull())
    return nullptr;
  bitmap->image.fill(Qt::transparent);
  return std::shared_ptr<CGContext>(new CGContext(std::move(bitmap)));
}

CGContext::CGContext(std::unique_ptr<Bitmap> bitmap) : bitmap_(std::move(bitmap)), path_(std::make_unique<CGPath>())
{
  QPainter& painter = bitmap_->painter;
  painter.begin(&bitmap_->image);
  // Core Graphics bitmaps have their origin at the bottom left.
  painter.setTransform(detail::Geometry::flipTransform(bitmap_->image.height()));
  port_ = std::make_shared<detail::GraphicsPort>(painter, false);
}

CGContext::CGContext(std::shared_ptr<detail::GraphicsPort> port) : port_(std::move(port)), path_(std::make_unique<CGPath>()) {}

CGContext::~CGContext()
{
  port_.reset();
  if (bitmap_)
    bitmap_->painter.end();
}

int CGContext::width() const { return bitmap_ ? bitmap_->image.width() : 0; }
int CGContext::height() const { return bitmap_ ? bitmap_->image.height() : 0; }

void CGContext::saveGState() { port_->save(); }
void CGContext::restoreGState() { port_->restore(); }
void CGContext::setFillColor(const CGColor& color) { port_->state().fill = color; }
void CGContext::setStrokeColor(const CGColor& color) { port_->state().stroke = color; }
void CGContext::setLineWidth(CGFloat width) { port_->state().lineWidth = width; }

void CGContext::fill(const NSRect& rect)
{
  port_->fillPath(detail::rectPath(rect), port_->state().fill, port_->state().compositingOperation);
}

void CGContext::fillEllipse(const NSRect& in)
{
  port_->fillPath(detail::qtPath(CGPath::ellipseIn(in).elements()), port_->state().fill,
                  port_->state().compositingOperation);
}

void CGContext::addPath(const CGPath& path)
{
  CGMutablePath combined;
  combined.addPath(*path_);
  combined.addPath(path);
  *path_ = combined;
}

void CGContext::fillPath()
{
  if (!path_->isEmpty())
    port_->fillPath(detail::qtPath(path_->elements()), port_->state().fill, port_->state().compositingOperation);
  *path_ = CGPath();
}

void CGContext::strokePath()
{
  if (!path_->isEmpty()) {
    QPen pen(detail::qtColor(port_->state().stroke));
    pen.setWidthF(port_->state().lineWidth);
    const QPainterPath path = detail::qtPath(path_->elements());
    port_->paint(port_->state().compositingOperation, [&](QPainter& painter) { painter.strokePath(path, pen); });
  }
  *path_ = CGPath();
}

void CGContext::setShadow(NSSize offset, CGFloat blur, const CGColor& color)
{
  if (blur <= 0 && offset == NSSize{})
    port_->state().shadow.reset();
  else
    port_->state().shadow = detail::ShadowStyle{color, offset, blur};
}

void CGContext::draw(const CGImage& image, const NSRect& in)
{
  const QImage& pixels = image.data().image;
  port_->paintUpright(port_->state().compositingOperation, in,
                      [&](QPainter& painter, const QRectF& target) { painter.drawImage(target, pixels); });
}

void CGContext::translateBy(CGFloat x, CGFloat y) { port_->painter().translate(x, y); }
void CGContext::scaleBy(CGFloat x, CGFloat y) { port_->painter().scale(x, y); }

std::shared_ptr<CGImage> CGContext::makeImage() const
{
  if (!bitmap_)
    return nullptr;
  auto data = std::make_shared<detail::CGImageData>();
  data->image = bitmap_->image.copy();
  return std::make_shared<CGImage>(std::move(data));
}

const std::shared_ptr<detail::GraphicsPort>& CGContext::port() const { return port_; }
