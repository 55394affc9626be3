#pragma once

#include "platform/appkit/graphics/detail/PaintContext.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>

// An offscreen view surface: a transparent image the size of the bounds, painted
// through the kit's graphics context in the view's own coordinates.
class DrawingFixture {
public:
  DrawingFixture(int width, int height, bool flipped)
      : image_(width, height, QImage::Format_ARGB32_Premultiplied), flipped_(flipped)
  {
    image_.fill(Qt::transparent);
  }

  template <typename Draw> DrawingFixture& draw(Draw draw)
  {
    QPainter painter(&image_);
    {
      detail::PaintContext context(painter, NSRect(0, 0, image_.width(), image_.height()), flipped_);
      draw();
    }
    return *this;
  }

  // The pixel under the point (x, y) given in the view's coordinates.
  QColor at(double x, double y) const
  {
    int row = flipped_ ? int(y) : image_.height() - 1 - int(y);
    return image_.pixelColor(int(x), row);
  }

  const QImage& image() const { return image_; }

private:
  QImage image_;
  bool flipped_;
};
