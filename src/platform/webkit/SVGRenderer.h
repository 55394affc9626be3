#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/Data.h"

#include <memory>
#include <string_view>

class NSImage;

// Draws an SVG figure (plain or gzipped) without a web view: no script runs and nothing
// outside the figure is reached (it goes through the same filter as every picture). The figure renders at
// its viewBox size, shrunk to fit maxSize and never above maximumSide pixels a side.
// The renderer knows SVG Tiny 1.2: CSS and filters may be drawn in part, never an error.
namespace SVGRenderer {

constexpr double maximumSide = 4096;

// Null when the bytes are not an SVG the renderer can draw.
std::shared_ptr<NSImage> render(const Data& bytes, NSSize maxSize);

// Whether the bytes are SVG markup (plain or gzipped), which render() draws; raster
// pictures and other bytes are not.
bool isSvg(const Data& bytes);

// The width and height of a viewBox ("0 0 612.5 792", "0,0,100,50"), read the same in
// every locale; 1000 x 1000 when it is absent or malformed.
NSSize sizeFromViewBox(std::string_view viewBox);

} // namespace SVGRenderer
