#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "platform/appkit/graphics/AppKitTypes.h"

#include <functional>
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
  std::unique_ptr<QPainter> focusPainter;
  // An image drawn afresh by a handler each time it is needed, at the size in points
  // the handler draws in: the colours it sets resolve against the appearance in force
  // then, so the image follows each change of look.
  std::function<bool(const NSRect&)> handler;
  NSSize handlerSize;
  bool handlerFlipped = false;

  // The image rendered for a target of `pixelWidth` × `pixelHeight` device pixels.
  QImage rendered(int pixelWidth, int pixelHeight) const;
};

} // namespace detail
