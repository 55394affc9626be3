#pragma once

#include "platform/foundation/Task.h"

#include <memory>

class JQImage;

// An image that can be fetched on demand, in full or as a thumbnail; none when there
// is no image. Failures are thrown to the caller.
class ImageLoadable {
public:
  virtual ~ImageLoadable() = default;
  virtual Task<std::shared_ptr<JQImage>> loadImage() = 0;
  virtual Task<std::shared_ptr<JQImage>> loadThumbnail() = 0;
};
