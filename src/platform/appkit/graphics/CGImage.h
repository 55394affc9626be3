#pragma once

#include <memory>

namespace detail {
struct CGImageData;
}

// An immutable bitmap in pixels.
class CGImage {
public:
  explicit CGImage(std::shared_ptr<const detail::CGImageData> data);
  ~CGImage();

  int width() const;
  int height() const;

  const detail::CGImageData& data() const { return *data_; }

private:
  std::shared_ptr<const detail::CGImageData> data_;
};
