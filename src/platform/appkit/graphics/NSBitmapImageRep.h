#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace detail {
struct ImageData;
}

enum class NSBitmapImageFileType { png = 4 };

// Decoded pixels of image bytes, for re-encoding.
class NSBitmapImageRep {
public:
  using Bytes = std::vector<std::uint8_t>;

  // None when the bytes are not an image.
  static std::shared_ptr<NSBitmapImageRep> initWithData(const Bytes& data);

  int pixelsWide() const;
  int pixelsHigh() const;
  Bytes representation(NSBitmapImageFileType using_, const std::map<std::string, std::string>& properties = {}) const;

  explicit NSBitmapImageRep(std::shared_ptr<detail::ImageData> data);
  ~NSBitmapImageRep();

private:
  std::shared_ptr<detail::ImageData> data_;
};
