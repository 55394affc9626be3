#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class NSImage;

// The key of the tint cache: an image by identity (two objects with the same picture
// are two keys) and a tint colour by its hex text.
struct ImageCacheItem {
  std::shared_ptr<NSImage> image;
  std::string color;

  bool operator==(const ImageCacheItem& other) const { return image == other.image && color == other.color; }

  struct Hash {
    std::size_t operator()(const ImageCacheItem& item) const;
  };
};
