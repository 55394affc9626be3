#include "core/mac/ui/views/BackgroundImageView.h"

#include "platform/appkit/graphics/NSImage.h"

NSSize BackgroundImageView::imageDrawingSize(const NSImage& image) const
{
  const NSSize size = image.size();
  const NSSize box = bounds().size;
  if (size.width <= box.width && size.height <= box.height)
    return size;
  const CGFloat scale = size.width > size.height ? box.width / size.width : box.height / size.height;
  return {size.width * scale, size.height * scale};
}

void BackgroundImageView::draw(NSRect)
{
  updateLayer();
  if (!image_)
    return;
  const NSSize size = respectAspectRatio_ ? imageDrawingSize(*image_) : bounds().size;
  image_->draw(NSRect{{0, 0}, size});
}
