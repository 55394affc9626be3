#pragma once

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
  // Named artwork painted in black alone: a glyph, drawn in the label colour for the
  // dark appearance, as an asset's dark variant would be.
  bool isBlackGlyph = false;
  // Named artwork's own variant for the dark appearance ("name~dark" beside "name"), drawn
  // in its place while the dark appearance is current, as an asset catalogue's would be.
  std::shared_ptr<const ImageData> dark;
  std::unique_ptr<QPainter> focusPainter;

  // The image rendered for a target of `pixelWidth` × `pixelHeight` device pixels.
  QImage rendered(int pixelWidth, int pixelHeight) const;
};

} // namespace detail
