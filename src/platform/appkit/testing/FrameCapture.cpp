#include "platform/appkit/testing/FrameCapture.h"

#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/detail/ViewWidget.h"
#include "platform/appkit/detail/WindowHost.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"

#include <QImage>

#include <algorithm>

namespace {
QImage render(QWidget& widget)
{
  MainScheduler::main().endTurn(); // layout first, as before any paint
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}
} // namespace

FrameCapture FrameCapture::of(NSView& view)
{
  const QImage image = render(view.widget());
  FrameCapture capture;
  capture.width_ = image.width();
  capture.height_ = image.height();
  capture.argb_.resize(std::size_t(image.width()) * std::size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::copy(line, line + image.width(), capture.argb_.begin() + std::ptrdiff_t(y) * image.width());
  }
  return capture;
}

FrameCapture FrameCapture::of(NSWindow& window) { return of(*window.contentView()); }

CGColor FrameCapture::pixel(int x, int y) const
{
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    fatalError("FrameCapture::pixel outside the capture");
  const QColor color = QColor::fromRgba(argb_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
  return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

bool FrameCapture::savePNG(const char* path) const
{
  QImage image(width_, height_, QImage::Format_ARGB32);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      image.setPixel(x, y, argb_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
  return image.save(path);
}
