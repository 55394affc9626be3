#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A picture of a book (cover, figure, thumbnail). Immutable: its getters may be called
// from any thread.
class JQImage {
public:
  using Bytes = std::vector<std::uint8_t>;

  // Decodes PNG, JPEG, GIF or SVG (plain or gzipped) bytes. A raster picture is kept as
  // PNG, scaled down to `maxLongSide` pixels on its long side when that is above 0; an
  // SVG picture is drawn at twice its size (within that limit) and keeps its markup,
  // re-written without anything that reaches outside it. None for bytes that are no
  // picture. Thread-safe.
  static std::shared_ptr<JQImage> decode(const Bytes& data, std::int32_t maxLongSide = 0);

  JQImage(bool isSvg, Bytes pngData, Bytes fallbackData, std::int32_t width, std::int32_t height);

  bool isSvg() const { return isSvg_; }
  const Bytes& getPNGData() const { return pngData_; }
  // The SVG markup of a vector picture; the original bytes of any other.
  const Bytes& getFallbackImageData() const { return fallbackData_; }
  // In pixels; for a vector picture its own size (the PNG is twice that).
  std::int32_t getWidth() const { return width_; }
  std::int32_t getHeight() const { return height_; }

private:
  bool isSvg_;
  Bytes pngData_;
  Bytes fallbackData_;
  std::int32_t width_;
  std::int32_t height_;
};
