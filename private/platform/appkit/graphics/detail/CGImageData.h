#pragma once

#include <QImage>

namespace detail {

// The pixels of a CGImage, top row first, device-pixel ratio 1.
struct CGImageData {
  QImage image;
};

} // namespace detail
