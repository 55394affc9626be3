#pragma once

// How much of a box in a picture a person sees as drawn: the share of its pixels whose
// luminance stands `contrast` levels (of 255) or more away from the box's own background,
// its most common shade. An icon drawn near its background's colour (white on white, black
// on dark blue), or not drawn at all, has almost none.
#include "platform/appkit/testing/FrameCapture.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>

// `luminance(x, y)` gives 0 to 255 for each pixel of the box.
template <class Luminance> double inkShareOf(const QRect& box, Luminance luminance, int contrast)
{
  if (box.isEmpty())
    return 0;
  std::array<int, 32> buckets{};
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      ++buckets[std::clamp(int(luminance(x, y)) / 8, 0, 31)];
  const auto mode = std::max_element(buckets.begin(), buckets.end()) - buckets.begin();
  const double background = double(mode) * 8 + 4;
  int ink = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      ink += std::abs(luminance(x, y) - background) >= contrast;
  return double(ink) / (double(box.width()) * box.height());
}

inline double inkShare(const QImage& image, const QRect& box, int contrast = 60)
{
  return inkShareOf(
      box.intersected(image.rect()),
      [&](int x, int y) {
        const QColor c(image.pixel(x, y));
        return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
      },
      contrast);
}

inline double inkShare(const FrameCapture& frame, const QRect& box, int contrast = 60)
{
  return inkShareOf(
      box.intersected(QRect(0, 0, frame.width(), frame.height())),
      [&](int x, int y) {
        const CGColor c = frame.pixel(x, y);
        return 255 * (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue);
      },
      contrast);
}
