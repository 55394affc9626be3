#pragma once

#include "platform/foundation/Task.h"

#include <functional>
#include <memory>

class JQImage;
class NSImage;

// Turns a book's image record into a picture a view can show. The reader's
// `JQImageHandler` is the application's; the shared view models know only this, so
// that they need neither the reader nor the UI kit.
class ImageMaking {
public:
  virtual ~ImageMaking() = default;
  // Never fails.
  virtual Task<std::shared_ptr<NSImage>> makeImage(std::shared_ptr<JQImage> image) = 0;
};

// Makes one image handler each time it is called; handed down by whoever makes the view
// models that load pictures.
using ImageHandlerFactory = std::function<std::shared_ptr<ImageMaking>()>;
