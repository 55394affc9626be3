#include "platform/appkit/testing/FrameCapture.h"

#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/TabFrame.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"

#include <QImage>

namespace {

// Captures share one canvas copy-on-write: a capture still held keeps its pixels,
// and once none is held the next capture paints into the same memory again.
QImage& canvas()
{
  static QImage image;
  return image;
}

} // namespace

FrameCapture FrameCapture::of(NSView& view)
{
  MainScheduler::main().endTurn(); // layout first, as before any paint
  QWidget& widget = view.widget();
  QImage& image = canvas();
  if (image.size() != widget.size())
    image = QImage(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  FrameCapture capture;
  capture.image_ = std::make_shared<const QImage>(image);
  return capture;
}

// The whole window as a person sees it: the frame view's background under the content.
FrameCapture FrameCapture::of(NSWindow& window)
{
  auto content = window.contentView();
  if (!content)
    fatalError("FrameCapture of a window without a content view");
  auto frameView = content->superview();
  return of(frameView ? *frameView : *content);
}

FrameCapture FrameCapture::ofImage(const QImage& image)
{
  FrameCapture capture;
  capture.image_ = std::make_shared<const QImage>(image);
  return capture;
}

FrameCapture FrameCapture::of(NSPopover& popover)
{
  auto controller = popover.contentViewController();
  auto window = controller && controller->isViewLoaded() ? controller->view()->window() : nullptr;
  if (!window)
    fatalError("FrameCapture of a popover that is not shown");
  MainScheduler::main().endTurn();
  return ofWidget(window->host());
}

FrameCapture FrameCapture::onScreen(NSWindow& window)
{
  MainScheduler::main().endTurn();
  const auto group = window.tabGroup();
  if (auto* frame = group ? group->frame() : nullptr)
    return ofWidget(*frame);
  return ofWidget(window.host());
}

FrameCapture FrameCapture::ofWidget(QWidget& widget)
{
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  FrameCapture capture;
  capture.image_ = std::make_shared<const QImage>(image);
  return capture;
}

int FrameCapture::width() const { return image_ ? image_->width() : 0; }

int FrameCapture::height() const { return image_ ? image_->height() : 0; }

CGColor FrameCapture::pixel(int x, int y) const
{
  if (x < 0 || y < 0 || x >= width() || y >= height())
    fatalError("FrameCapture::pixel outside the capture");
  const QColor color = image_->pixelColor(x, y);
  return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

bool FrameCapture::savePNG(const char* path) const { return image_ && image_->save(path); }
