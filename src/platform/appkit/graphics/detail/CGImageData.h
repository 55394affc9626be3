#pragma once

// Qt-based internals, shared by the platform's own sources and tests only: system code
// reaches the platform through headers without Qt.
#ifndef LEXISHELF_PLATFORM_INTERNALS
#error "a Qt-based platform internal header, not for system code"
#endif

#include <QImage>

namespace detail {

// The pixels of a CGImage, top row first, device-pixel ratio 1.
struct CGImageData {
  QImage image;
};

} // namespace detail
