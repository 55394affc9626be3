#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace PagePng {

// The image, taken as opaque, as an 8-bit RGB PNG with its rows unfiltered and deflated
// at zlib's fastest level. A print page is written once and read once: Qt's writer
// tries every row filter on every row, which takes longer than the deflating, and for
// pages of text its files come out no smaller. Runs on any thread; throws
// std::exception for an empty image.
std::vector<std::uint8_t> encode(const QImage& image);

} // namespace PagePng
