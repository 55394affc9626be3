#include "platform/appkit/app/ScaledToFillImageView.h"

#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"

#include <algorithm>

ScaledToFillImageView::ScaledToFillImageView(NSRect frame) : NSView(frame) {}

NSRect ScaledToFillImageView::fillRect(NSSize imageSize, NSRect area)
{
  if (imageSize.width <= 0 || imageSize.height <= 0)
    return {area.midX(), area.midY(), 0, 0};
  const CGFloat factor = std::max(area.width() / imageSize.width, area.height() / imageSize.height);
  const NSSize drawn{imageSize.width * factor, imageSize.height * factor};
  return {area.midX() - drawn.width / 2, area.midY() - drawn.height / 2, drawn.width, drawn.height};
}

void ScaledToFillImageView::setImage(std::shared_ptr<NSImage> image)
{
  image_ = std::move(image);
  setNeedsDisplay(true);
}

void ScaledToFillImageView::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = radius;
  setNeedsDisplay(true);
}

void ScaledToFillImageView::draw(NSRect)
{
  if (!image_)
    return;
  const NSRect area = bounds();
  const CGFloat radius = std::clamp<CGFloat>(cornerRadius_, 0, std::min(area.width(), area.height()) / 2);
  auto context = NSGraphicsContext::current();
  context->saveGraphicsState();
  NSBezierPath::bezierPathWithRoundedRect(area, radius, radius).addClip();
  image_->draw(fillRect(image_->size(), area));
  context->restoreGraphicsState();
}
