#pragma once

#include "core/shared/viewmodels/ImageMaking.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Task.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class JQImage;
class NSImage;

// Turns a book image into an image a view can show: raster bytes are decoded as they
// are; a vector figure is drawn from its markup at its viewBox size (no script runs,
// nothing outside it is fetched) and kept in a process-wide cache of the last
// `svgCacheCapacity` figures. Anything that cannot be shown gives "missing_image".
// Every view that shows a book image owns one. Main thread only.
class JQImageHandler : public NSObject, public ImageMaking {
public:
  static constexpr std::size_t svgCacheCapacity = 64;

  JQImageHandler() = default;

  Task<std::shared_ptr<NSImage>> makeImage(std::shared_ptr<JQImage> image) override;
  // None when the markup cannot be drawn.
  virtual std::shared_ptr<NSImage> renderSVG(const std::string& markup);
  // From the first viewBox in the markup, read in the C locale with spaces or commas
  // between the numbers; 1000 x 1000 without a usable one.
  virtual void svgSizeFromViewBox(const std::string& markup);

  // The size of the vector figure being drawn.
  NSSize svgSize{1000, 1000};
  // The source of the latest vector request.
  std::optional<Data> buttonFallbackData;

  static std::size_t svgCacheCount();

private:
  std::shared_ptr<NSImage> vectorImage(const Data& fallback);
};
