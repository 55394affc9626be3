#pragma once

// Qt-based internals, shared by the platform's own sources and tests only: system code
// reaches the platform through headers without Qt.
#ifndef LEXISHELF_PLATFORM_INTERNALS
#error "a Qt-based platform internal header, not for system code"
#endif

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <memory>

class QSvgRenderer;

namespace detail {

// The pixels of an image, or the SVG it renders from, plus the painter of a lockFocus.
struct ImageData {
  QImage bitmap;
  QByteArray svg;
  std::unique_ptr<QPainter> focusPainter;

  // The image rendered for a target of `pixelWidth` × `pixelHeight` device pixels.
  QImage rendered(int pixelWidth, int pixelHeight) const;
};

} // namespace detail
