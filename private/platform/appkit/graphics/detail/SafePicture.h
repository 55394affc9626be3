#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace detail {

// What picture bytes hold, decided before any image reader sees them. Qt's reader picks
// its SVG reader for anything that looks like SVG or gzipped SVG, and that reader draws
// whatever file an <image> names; so every SVG, however it is dressed, goes through one
// filter, and raster bytes are read by their own format's reader only.
struct PictureBytes {
  // SVG or gzipped SVG (or text holding "<svg" anywhere).
  bool isSvg = false;
  // For SVG: the markup made safe to draw (inflated, re-written without its document
  // type, comments and references to anything outside it); empty when it cannot be.
  QByteArray svg;
  // Otherwise the raster format to read it with; empty when the bytes are no picture.
  QByteArray rasterFormat;
};

PictureBytes inspectPicture(const QByteArray& bytes);

// Raster bytes read by the reader of `format` alone; null (and why) when they do not read.
QImage readRaster(const QByteArray& bytes, const QByteArray& format, QString* why = nullptr);

// SVG markup re-written so that drawing it reaches nothing outside it: the document
// type goes, and every href that does not point into the document (#...) or hold its
// data (data:) is emptied. Markup that declares entities or attribute defaults, uses
// an entity the reader cannot expand, or is not well-formed gives an empty result.
QByteArray safeSvgMarkup(const QByteArray& markup);

} // namespace detail
